#pragma once
// The archive file, read in ranges that are checked against its size: no offset read from
// the archive is trusted.
#include "platform/status.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace olv::platform::zlib {

class ArchiveFile {
public:
    // Fails with the words the technician knows from the other zip reader.
    Status Open(const std::string& hostPath);
    std::uint64_t Size() const { return size_; }
    // Whether `length` bytes from `offset` lie inside the file.
    bool Holds(std::uint64_t offset, std::uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
    // Reads exactly `length` bytes from `offset` into `into`.
    Status Read(std::uint64_t offset, std::size_t length, char* into);
    Status Read(std::uint64_t offset, std::size_t length, std::string& into);

private:
    std::ifstream file_;
    std::uint64_t size_ = 0;
};

} // namespace olv::platform::zlib
