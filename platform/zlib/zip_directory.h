#pragma once
// The central directory of a zip archive, found from its end record (ZIP64 included), with
// every size and offset checked against the file and the directory's own bounds.
#include "platform/zip.h"
#include "platform/zlib/archive_file.h"

#include <cstdint>
#include <vector>

namespace olv::platform::zlib {

struct DirectoryEntry {
    ZipEntry entry;
    std::uint16_t madeBy = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint32_t externalAttributes = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t localOffset = 0;
    // The entry's local header and data must end by here: where the next entry's local
    // header, or the directory, begins.
    std::uint64_t room = 0;
    // Another entry claims the same local header.
    bool sharesHeader = false;
};

Status ReadDirectory(ArchiveFile& file, std::vector<DirectoryEntry>& entries);

} // namespace olv::platform::zlib
