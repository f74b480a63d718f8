#pragma once
// The content of one entry, stored or deflated, streamed in pieces: never more than the
// entry's declared compressed bytes are read, never more than its declared size is handed
// on, and the whole is checked against the declared size and check sum.
#include "platform/zlib/archive_file.h"
#include "platform/zlib/zip_directory.h"

#include <functional>
#include <vector>

namespace olv::platform::zlib {

using PieceSink = std::function<Status(const char* data, std::size_t size)>;

// Whether this reader can read the entry at all: not encrypted, stored or deflated.
Status Readable(const DirectoryEntry& entry);

// Where the entry's data begins, from its local header; the header and the data must lie
// inside the entry's room.
Status LocateData(ArchiveFile& file, const DirectoryEntry& entry, std::uint64_t& dataOffset);

class EntryReader {
public:
    Status Read(ArchiveFile& file, const DirectoryEntry& entry, std::uint64_t dataOffset, const PieceSink& sink);

private:
    Status Copy(ArchiveFile& file, const DirectoryEntry& entry, std::uint64_t dataOffset, const PieceSink& sink);
    Status Inflate(ArchiveFile& file, const DirectoryEntry& entry, std::uint64_t dataOffset, const PieceSink& sink);
    Status Hand(const DirectoryEntry& entry, const char* data, std::size_t size, const PieceSink& sink);

    std::vector<char> in_;
    std::vector<char> out_;
    std::uint64_t produced_ = 0;
    unsigned long crc_ = 0;
    bool ended_ = false;
};

} // namespace olv::platform::zlib
