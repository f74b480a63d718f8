#include "tests/support/file_size_limit.h"

#include <csignal>
#include <stdexcept>

namespace olv::test {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    // Without this the process would end at the first write past the limit.
    signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
    if (::getrlimit(RLIMIT_FSIZE, &before_) != 0)
        throw std::runtime_error("getrlimit");
    rlimit limit = before_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("setrlimit");
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signalBefore_);
}

} // namespace olv::test
