// The lock is flock() on an open descriptor: it ends with the descriptor, so with the process,
// and programs the run starts do not inherit it (close on exec).
#include "platform/posix/errors.h"
#include "platform/run_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace olv::platform {
namespace {

class PosixLock : public HeldLock {
public:
    explicit PosixLock(int descriptor) : descriptor_(descriptor) {}
    ~PosixLock() override { ::close(descriptor_); }

private:
    int descriptor_;
};

// What the holder wrote; a few hundred bytes at most.
std::string Owner(int descriptor) {
    char text[512];
    const ssize_t read = ::pread(descriptor, text, sizeof text, 0);
    return read > 0 ? std::string(text, static_cast<std::size_t>(read)) : std::string();
}

} // namespace

Result<std::unique_ptr<HeldLock>> TakeLock(const std::string& hostPath, const std::string& owner) {
    const int descriptor = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return posix::ErrnoStatus(errno);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = error == EWOULDBLOCK ? Owner(descriptor) : "";
        ::close(descriptor);
        if (error != EWOULDBLOCK)
            return posix::ErrnoStatus(error);
        return Status::Error(ErrorKind::Exists, holder);
    }
    auto lock = std::make_unique<PosixLock>(descriptor);
    const std::string text = owner + ", processo " + std::to_string(::getpid());
    if (::ftruncate(descriptor, 0) != 0 ||
        ::pwrite(descriptor, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        return posix::ErrnoStatus(errno);
    return std::unique_ptr<HeldLock>(std::move(lock));
}

} // namespace olv::platform
