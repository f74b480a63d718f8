#include "platform/posix/files_posix.h"

#include "platform/posix/errors.h"
#include "platform/posix/mounted_shares.h"
#include "text/names.h"
#include "text/paths.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olv::platform::posix {
namespace {

bool StatIs(const std::string& native, mode_t kind) {
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

bool Exists(const std::string& native) {
    struct stat info {};
    return ::lstat(native.c_str(), &info) == 0;
}

Status FromErrno() {
    return ErrnoStatus(errno);
}

Status NotFound() {
    return ErrnoStatus(ENOENT);
}

// The entry of `folder` whose name equals `name` without regard to case, or `name`.
std::string MatchEntry(const std::string& folder, const std::string& name) {
    if (Exists(folder + "/" + name))
        return name;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return name;
    std::string found = name;
    while (const dirent* entry = ::readdir(dir)) {
        if (text::SameName(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

Status CopyBytes(const std::string& from, const std::string& to, bool failIfExists) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return FromErrno();
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    const int out = ::open(to.c_str(), flags, 0644);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return ErrnoStatus(error);
    }
    char buffer[1 << 16];
    Status result;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 || ::write(out, buffer, got) != got) {
            result = FromErrno();
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0 && result.ok)
        result = FromErrno();
    return result;
}

} // namespace

PosixFiles::PosixFiles(const Settings& settings) : drives_(settings.drives), shares_(settings.shares) {
    current_ = drives_.count('C') ? "C:\\" : "";
}

std::optional<WindowsPath> PosixFiles::Parse(const std::string& path) const {
    return ParseWindowsPath(path, current_);
}

std::optional<std::string> PosixFiles::Resolve(const WindowsPath& path) const {
    std::string native;
    if (path.root.size() == 2) {
        const auto drive = drives_.find(path.root[0]);
        if (drive == drives_.end())
            return std::nullopt;
        native = drive->second;
    } else {
        const auto share = ShareFolder(path.root);
        if (!share)
            return std::nullopt;
        native = *share;
    }
    for (const auto& part : path.components)
        native += "/" + MatchEntry(native, part);
    return native;
}

std::optional<std::string> PosixFiles::DriveFolder(char letter) const {
    const auto drive = drives_.find(letter);
    return drive == drives_.end() ? std::nullopt : std::optional<std::string>(drive->second);
}

void PosixFiles::BindDrive(char letter, const std::string& hostFolder) {
    drives_[letter] = hostFolder;
}

std::optional<std::string> PosixFiles::ShareFolder(const std::string& share) const {
    if (const auto known = shares_.find(share); known != shares_.end())
        return known->second;
    const auto mounted = MountedShares();
    const auto found = mounted.find(share);
    return found == mounted.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::optional<std::string> PosixFiles::NativePath(const std::string& path) {
    const auto parsed = Parse(path);
    return parsed ? Resolve(*parsed) : std::nullopt;
}

bool PosixFiles::FileExists(const std::string& path) {
    const auto native = NativePath(path);
    return native && StatIs(*native, S_IFREG);
}

bool PosixFiles::DirectoryExists(const std::string& path) {
    const auto native = NativePath(path);
    return native && StatIs(*native, S_IFDIR);
}

Status PosixFiles::CreateDirectory(const std::string& path) {
    const auto native = NativePath(path);
    if (!native)
        return NotFound();
    if (::mkdir(native->c_str(), 0755) == 0)
        return Status::Ok();
    const int error = errno;
    // A file of that name is in the way: no folder exists, whatever the system calls it.
    if (error == EEXIST && !StatIs(*native, S_IFDIR))
        return Status::Error(ErrorKind::Other, ErrorText(error));
    return ErrnoStatus(error);
}

Status PosixFiles::Move(const std::string& from, const std::string& to) {
    const auto source = Parse(from);
    const auto target = Parse(to);
    if (!source || !target)
        return NotFound();
    if (source->root != target->root)
        return ErrnoStatus(EXDEV);
    const auto nativeSource = Resolve(*source);
    const auto nativeTarget = Resolve(*target);
    if (!nativeSource || !nativeTarget || !Exists(*nativeSource))
        return NotFound();
    if (Exists(*nativeTarget))
        return ErrnoStatus(EEXIST);
    return ::rename(nativeSource->c_str(), nativeTarget->c_str()) == 0 ? Status::Ok() : FromErrno();
}

Status PosixFiles::Copy(const std::string& from, const std::string& to, bool failIfExists) {
    const auto source = NativePath(from);
    const auto target = NativePath(to);
    if (!source || !target || !StatIs(*source, S_IFREG))
        return NotFound();
    return CopyBytes(*source, *target, failIfExists);
}

Status PosixFiles::DeleteFile(const std::string& path) {
    const auto native = NativePath(path);
    if (!native)
        return NotFound();
    if (StatIs(*native, S_IFDIR))
        return ErrnoStatus(EACCES);
    return ::unlink(native->c_str()) == 0 ? Status::Ok() : FromErrno();
}

Status PosixFiles::RemoveDirectory(const std::string& path) {
    const auto native = NativePath(path);
    if (!native)
        return NotFound();
    return ::rmdir(native->c_str()) == 0 ? Status::Ok() : FromErrno();
}

std::vector<std::string> PosixFiles::List(const std::string& folder) {
    std::vector<std::string> names;
    const auto native = NativePath(folder);
    if (!native)
        return names;
    DIR* dir = ::opendir(native->c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

Result<std::string> PosixFiles::ReadFile(const std::string& path) {
    const auto native = NativePath(path);
    if (!native || !StatIs(*native, S_IFREG))
        return NotFound();
    const int fd = ::open(native->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FromErrno();
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const Status failed = FromErrno();
            ::close(fd);
            return failed;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

Status PosixFiles::WriteFile(const std::string& path, const std::string& bytes) {
    const auto native = NativePath(path);
    if (!native)
        return NotFound();
    const int fd = ::open(native->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return FromErrno();
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const int error = errno;
    if (::close(fd) != 0 || !written)
        return ErrnoStatus(written ? errno : error);
    return Status::Ok();
}

Status PosixFiles::SetCurrentDirectory(const std::string& path) {
    const auto parsed = Parse(path);
    const auto native = parsed ? Resolve(*parsed) : std::nullopt;
    if (!native || !StatIs(*native, S_IFDIR))
        return NotFound();
    if (::chdir(native->c_str()) != 0)
        return FromErrno();
    // Windows keeps the spelling it was given, without a final backslash.
    current_ = path.size() >= 2 && (text::StartsWithDrive(path) || path[0] == '\\') ? path : JoinWindowsPath(*parsed);
    while (current_.size() > 3 && text::IsSeparator(current_.back()))
        current_.pop_back();
    return Status::Ok();
}

std::string PosixFiles::GetCurrentDirectory() {
    return current_;
}

} // namespace olv::platform::posix
