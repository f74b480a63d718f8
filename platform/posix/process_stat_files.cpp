#include "platform/posix/process_stat_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace olv::platform::posix {
namespace {

// Few enough that every descriptor of the program stays below the 1,024 that select() can
// watch, and that most of the program's own limit is left to the rest of it.
std::size_t KeptLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    return static_cast<std::size_t>(std::min<rlim_t>(512, limit.rlim_cur / 4));
}

} // namespace

ProcessStatFiles::ProcessStatFiles() : limit_(KeptLimit()) {}

ProcessStatFiles::~ProcessStatFiles() {
    for (const auto& [pid, kept] : kept_)
        ::close(kept.fd);
}

std::string_view ProcessStatFiles::Reread(std::map<long, Kept>::iterator kept, char (&buffer)[kLineStart]) {
    const ssize_t got = ::pread(kept->second.fd, buffer, sizeof buffer, 0);
    if (got > 0) {
        kept->second.pass = pass_;
        return {buffer, static_cast<std::size_t>(got)};
    }
    ::close(kept->second.fd);
    kept_.erase(kept);
    return {};
}

std::string_view ProcessStatFiles::Read(int procFolder, const char* pid, char (&buffer)[kLineStart]) {
    const long number = std::strtol(pid, nullptr, 10);
    if (const auto kept = kept_.find(number); kept != kept_.end()) {
        if (const auto line = Reread(kept, buffer); !line.empty())
            return line;
        // Gone; a process listed under the same number is a new one.
    }
    char path[48];
    std::snprintf(path, sizeof path, "%s/stat", pid);
    const int fd = ::openat(procFolder, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0 && kept_.size() < limit_)
        kept_.emplace(number, Kept{fd, pass_});
    else
        ::close(fd);
    return got > 0 ? std::string_view(buffer, static_cast<std::size_t>(got)) : std::string_view();
}

void ProcessStatFiles::EndPass() {
    for (auto kept = kept_.begin(); kept != kept_.end();) {
        if (kept->second.pass == pass_) {
            ++kept;
            continue;
        }
        ::close(kept->second.fd);
        kept = kept_.erase(kept);
    }
    ++pass_;
}

} // namespace olv::platform::posix
