#include "platform/replacing_file.h"

#include "platform/posix/errors.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olv::platform {
namespace {

Status FromErrno() {
    return Status::Error(posix::ErrorText(errno));
}

// The permissions a new file gets under the process's umask.
mode_t CreationMode(bool executable) {
    static const mode_t mask = [] {
        const mode_t current = ::umask(022);
        ::umask(current);
        return current;
    }();
    return (executable ? 0777 : 0666) & ~mask;
}

// ".<name>.XXXXXX" beside the target; long names are cut so the result stays a valid name.
std::string TemporaryTemplate(const std::string& target) {
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "/." + name.substr(0, 120) + ".XXXXXX";
}

} // namespace

Status ReplacingFile::Create(const std::string& target) {
    Discard();
    std::string name = TemporaryTemplate(target);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return FromErrno();
    handle_ = fd;
    target_ = target;
    temporary_ = name;
    return Status::Ok();
}

Status ReplacingFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(static_cast<int>(handle_), data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return FromErrno();
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return Status::Ok();
}

Status ReplacingFile::Commit(const FileStamp& stamp) {
    const int fd = static_cast<int>(handle_);
    if (::fchmod(fd, CreationMode(stamp.executable)) != 0)
        return FromErrno();
    if (stamp.modified) {
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*stamp.modified), 0}};
        if (::futimens(fd, times) != 0)
            return FromErrno();
    }
    handle_ = -1;
    if (::close(fd) != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const Status failed = FromErrno();
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return failed;
    }
    temporary_.clear();
    return Status::Ok();
}

void ReplacingFile::Discard() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
    handle_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace olv::platform
