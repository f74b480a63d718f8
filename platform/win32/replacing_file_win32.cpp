// The replacing file of Windows: the data goes to a hidden file beside the target, which
// takes the target's name through MoveFileExW once complete and on the disk.
#include "platform/win32/windows_api.h"

#include "platform/replacing_file.h"
#include "platform/win32/errors_win32.h"
#include "platform/win32/wide.h"

#include <random>

namespace olv::platform {
namespace {

constexpr std::size_t kGathered = 1024 * 1024;
constexpr std::size_t kDirect = 32 * 1024;

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// "~<name>.<n>.olv-temp" beside the target; long names are cut so the result stays a valid name.
std::string TemporaryName(const std::string& target, unsigned attempt) {
    // One generator per thread: extraction workers create files at the same time.
    thread_local std::minstd_rand numbers(std::random_device{}());
    const auto slash = target.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "~" + name.substr(0, 120) + "." + std::to_string(numbers()) + std::to_string(attempt) +
           kTemporarySuffix;
}

Status WriteAll(HANDLE file, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data, piece, &written, nullptr))
            return win32::LastErrorStatus();
        data += written;
        size -= written;
    }
    return Status::Ok();
}

// Seconds since 1970 as the system's file time (100 ns since 1601).
FILETIME FileTimeOf(std::int64_t seconds) {
    const std::uint64_t ticks = static_cast<std::uint64_t>(seconds + 11644473600LL) * 10000000ULL;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

} // namespace

Status ReplacingFile::Create(const std::string& target, const FileStamp& stamp) {
    Discard();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName(target, attempt);
        const HANDLE file = ::CreateFileW(win32::Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS)
                continue;
            return win32::ErrorStatus(error);
        }
        handle_ = reinterpret_cast<std::intptr_t>(file);
        target_ = target;
        temporary_ = name;
        stamp_ = stamp;
        return Status::Ok();
    }
    return win32::ErrorStatus(ERROR_FILE_EXISTS);
}

Status ReplacingFile::Write(const char* data, std::size_t size) {
    if (size >= kDirect) {
        if (Status flushed = Flush(); !flushed)
            return flushed;
        return WriteAll(Handle(handle_), data, size);
    }
    pending_.insert(pending_.end(), data, data + size);
    return pending_.size() >= kGathered ? Flush() : Status::Ok();
}

Status ReplacingFile::Flush() {
    const Status written = WriteAll(Handle(handle_), pending_.data(), pending_.size());
    pending_.clear();
    return written;
}

Status ReplacingFile::Commit() {
    return Finish(Sync::Always, Publish::Replace);
}

Status ReplacingFile::CommitDurably(Publish publish) {
    return Finish(Sync::Always, publish);
}

Status ReplacingFile::CommitSafe() {
    return Finish(Sync::Always, Publish::Replace);
}

// Nothing waits: every file is flushed and takes its name at once.
Status ReplacingFile::CommitOrWait(Replacements&, std::size_t) {
    return Finish(Sync::Always, Publish::Replace);
}

Replacements::~Replacements() = default;

void Replacements::WriteOut() {}

std::vector<std::pair<std::size_t, Status>> Replacements::Publish(unsigned) {
    return {};
}

// Every file is flushed before it takes its name: Windows offers no cheaper ordering.
Status ReplacingFile::Finish(Sync, Publish publish, Replacements*, std::size_t) {
    Status result = Flush();
    if (result && stamp_.modified) {
        const FILETIME when = FileTimeOf(*stamp_.modified);
        if (!::SetFileTime(Handle(handle_), nullptr, nullptr, &when))
            result = win32::LastErrorStatus();
    }
    if (result && !::FlushFileBuffers(Handle(handle_)))
        result = win32::LastErrorStatus();
    const bool closed = ::CloseHandle(Handle(handle_));
    handle_ = -1;
    if (result && !closed)
        result = win32::LastErrorStatus();
    const std::wstring temporary = win32::Wide(temporary_);
    if (result) {
        ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
        const DWORD replace = publish == Publish::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
        if (!::MoveFileExW(temporary.c_str(), win32::Wide(target_).c_str(), replace | MOVEFILE_WRITE_THROUGH))
            result = win32::LastErrorStatus();
    }
    if (!result)
        ::DeleteFileW(temporary.c_str());
    temporary_.clear();
    return result;
}

void ReplacingFile::Discard() {
    pending_.clear();
    if (handle_ != -1)
        ::CloseHandle(Handle(handle_));
    handle_ = -1;
    if (!temporary_.empty())
        ::DeleteFileW(win32::Wide(temporary_).c_str());
    temporary_.clear();
}

// The moves are written through (MOVEFILE_WRITE_THROUGH): the names last already.
Status FlushFolder(const std::string&) {
    return Status::Ok();
}

std::vector<Status> FlushFolders(const std::vector<std::string>& hostFolders) {
    return std::vector<Status>(hostFolders.size(), Status::Ok());
}

} // namespace olv::platform
