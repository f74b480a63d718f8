// A replacing file over the C++ standard library alone, for hosts whose own file backend is
// not written yet. The handle holds the output stream.
#include "platform/replacing_file.h"
#include "platform/stdlib/host_path.h"
#include "text/messages.h"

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

ErrorKind KindOf(const std::error_condition& condition) {
    if (condition == std::errc::no_such_file_or_directory || condition == std::errc::not_a_directory)
        return ErrorKind::NotFound;
    if (condition == std::errc::file_exists)
        return ErrorKind::Exists;
    if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted ||
        condition == std::errc::read_only_file_system || condition == std::errc::is_a_directory)
        return ErrorKind::Denied;
    if (condition == std::errc::no_space_on_device)
        return ErrorKind::NoSpace;
    return ErrorKind::Other;
}

// The kind of failure, and the system's message; a missing folder in Windows' own words.
Status FromCode(const std::error_code& code) {
    const ErrorKind kind = KindOf(code.default_error_condition());
    return Status::Error(kind, kind == ErrorKind::NotFound ? text::kPathNotFound : code.message());
}

Status FromErrno() {
    return FromCode(std::error_code(errno, std::generic_category()));
}

// ".<name>.<n>" in the target's folder; long names are cut so the result stays a valid name.
fs::path TemporaryPath(const fs::path& target, unsigned attempt) {
    // One generator per thread: extraction workers create files at the same time.
    thread_local std::minstd_rand numbers(std::random_device{}());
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
    if (stamp.permissions) {
        fs::permissions(path, static_cast<fs::perms>(*stamp.permissions & 07777), fs::perm_options::replace, error);
        if (error)
            return FromCode(error);
    }
    if (stamp.executable) {
        const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(path, exec, fs::perm_options::add, error);
    }
    return Status::Ok();
}

// Gives a finished file its name only when no file has it: a second link fails when the name
// is taken, where a rename would replace.
void PublishNew(const fs::path& temporary, const fs::path& target, std::error_code& error) {
    fs::create_hard_link(temporary, target, error);
    if (!error)
        fs::remove(temporary, error);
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
    return FromCode(std::make_error_code(std::errc::file_exists));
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
    return Finish(Sync::Never, Publish::Replace);
}

Status ReplacingFile::CommitSafe() {
    return Finish(Sync::BeforeReplacing, Publish::Replace);
}

Status ReplacingFile::CommitOrWait(Replacements&, std::size_t) {
    return Finish(Sync::BeforeReplacing, Publish::Replace);
}

Replacements::~Replacements() = default;

void Replacements::WriteOut() {}

std::vector<std::pair<std::size_t, Status>> Replacements::Publish(unsigned) {
    return {};
}

// The standard library has no way to sync a file to the disk: the stream's close is as far as
// this writer goes, a full disk shows there.
Status ReplacingFile::CommitDurably(Publish publish) {
    return Finish(Sync::Always, publish);
}

Status ReplacingFile::Finish(Sync, Publish publish, Replacements*, std::size_t) {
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
    if (publish == Publish::Replace)
        fs::rename(temporary, stdlib::HostPath(target_), error);
    else
        PublishNew(temporary, stdlib::HostPath(target_), error);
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

// Nor has it a way to sync a folder.
Status FlushFolder(const std::string&) {
    return Status::Ok();
}

std::vector<Status> FlushFolders(const std::vector<std::string>& hostFolders) {
    return std::vector<Status>(hostFolders.size(), Status::Ok());
}

} // namespace olv::platform
