// A replacing file over the C++ standard library alone, for hosts whose own file backend is
// not written yet. The handle holds the output stream.
#include "platform/posix/errors.h"
#include "platform/replacing_file.h"
#include "platform/stdlib/host_path.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>

namespace olv::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kGathered = 1024 * 1024;

std::ofstream* Stream(std::intptr_t handle) {
    return reinterpret_cast<std::ofstream*>(handle);
}

// The standard library reports errno values, or the system's own codes where it has no
// errno equivalent.
Status FromCode(const std::error_code& code) {
    const std::error_condition condition = code.default_error_condition();
    if (condition.category() == std::generic_category())
        return posix::ErrnoStatus(condition.value());
    return Status::Error(code.message());
}

Status FromErrno() {
    return posix::ErrnoStatus(errno);
}

// ".<name>.<n>" in the target's folder; long names are cut so the result stays a valid name.
fs::path TemporaryPath(const fs::path& target, unsigned attempt) {
    static std::minstd_rand numbers(std::random_device{}());
    const std::u8string name = target.filename().u8string().substr(0, 120);
    const std::string number = "." + std::to_string(numbers()) + std::to_string(attempt);
    return target.parent_path() / (u8"." + name + std::u8string(number.begin(), number.end()));
}

Status ApplyStamp(const fs::path& path, const FileStamp& stamp) {
    std::error_code error;
    if (stamp.modified) {
        const std::chrono::sys_seconds when{std::chrono::seconds(*stamp.modified)};
        fs::last_write_time(path, std::chrono::file_clock::from_sys(when), error);
        if (error)
            return FromCode(error);
    }
    if (stamp.executable) {
        const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(path, exec, fs::perm_options::add, error);
    }
    return Status::Ok();
}

} // namespace

Status ReplacingFile::Create(const std::string& target, const FileStamp& stamp) {
    Discard();
    const fs::path targetPath = stdlib::HostPath(target);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = TemporaryPath(targetPath, attempt);
        std::error_code error;
        if (fs::exists(path, error))
            continue;
        errno = 0;
        auto stream = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
        if (!*stream)
            return FromErrno();
        handle_ = reinterpret_cast<std::intptr_t>(stream.release());
        target_ = target;
        temporary_ = stdlib::HostText(path);
        stamp_ = stamp;
        return Status::Ok();
    }
    return posix::ErrnoStatus(EEXIST);
}

Status ReplacingFile::Write(const char* data, std::size_t size) {
    pending_.insert(pending_.end(), data, data + size);
    return pending_.size() >= kGathered ? Flush() : Status::Ok();
}

Status ReplacingFile::Flush() {
    errno = 0;
    Stream(handle_)->write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
    return *Stream(handle_) ? Status::Ok() : FromErrno();
}

Status ReplacingFile::Commit() {
    Status result = Flush();
    if (result) {
        errno = 0;
        Stream(handle_)->close();
        if (Stream(handle_)->fail())
            result = FromErrno();
    }
    const fs::path temporary = stdlib::HostPath(temporary_);
    if (result)
        result = ApplyStamp(temporary, stamp_);
    if (!result) {
        Discard();
        return result;
    }
    delete Stream(handle_);
    handle_ = -1;
    std::error_code error;
    fs::rename(temporary, stdlib::HostPath(target_), error);
    if (error) {
        result = FromCode(error);
        fs::remove(temporary, error);
    }
    temporary_.clear();
    return result;
}

void ReplacingFile::Discard() {
    pending_.clear();
    if (handle_ != -1)
        delete Stream(handle_);
    handle_ = -1;
    std::error_code error;
    if (!temporary_.empty())
        fs::remove(stdlib::HostPath(temporary_), error);
    temporary_.clear();
}

} // namespace olv::platform
