#pragma once
// A disk that fills up, for tests: while an object lives, no file of this process can grow past
// `bytes`; a write beyond fails as a write to a full disk does, with the file cut there. Real
// files, no mount needed.
#include <cstdint>
#include <sys/resource.h>

namespace olv::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*signalBefore_)(int) = nullptr;
};

} // namespace olv::test
