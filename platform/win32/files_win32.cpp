#include "platform/win32/windows_api.h"

#include "platform/replacing_file.h"
#include "platform/win32/errors_win32.h"
#include "platform/win32/files_win32.h"
#include "platform/win32/wide.h"

namespace olv::platform::win32 {
namespace {

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

DWORD Attributes(const std::string& path) {
    return ::GetFileAttributesW(Wide(path).c_str());
}

bool IsFolder(DWORD attributes) {
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

Status Done(BOOL ok) {
    return ok ? Status::Ok() : LastErrorStatus();
}

// A copy that takes the target's name only once complete, so a failure half-way (a full
// disk) leaves the target as it was.
Status CopyThroughTemporary(const std::wstring& from, const std::string& to, bool failIfExists) {
    ReplacingFile target;
    if (Status created = target.Create(to); !created)
        return created;
    const HANDLE in = ::CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return LastErrorStatus();
    static thread_local char buffer[1 << 16];
    Status result;
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in, buffer, sizeof buffer, &got, nullptr)) {
            result = LastErrorStatus();
            break;
        }
        if (got == 0)
            break;
        if (result = target.Write(buffer, got); !result)
            break;
    }
    ::CloseHandle(in);
    if (!result)
        return result;
    // A file that appeared meanwhile is kept, as the copy that fails when the target exists.
    if (failIfExists && ::GetFileAttributesW(Wide(to).c_str()) != kNoAttributes)
        return ErrorStatus(ERROR_FILE_EXISTS);
    return target.Commit();
}

} // namespace

bool Win32Files::FileExists(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != kNoAttributes && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::DirectoryExists(const std::string& path) {
    return IsFolder(Attributes(path));
}

Status Win32Files::CreateDirectory(const std::string& path) {
    if (::CreateDirectoryW(Wide(path).c_str(), nullptr))
        return Status::Ok();
    const DWORD error = ::GetLastError();
    // A file of that name is in the way: no folder exists, whatever the system calls it.
    if (error == ERROR_ALREADY_EXISTS && !IsFolder(Attributes(path)))
        return Status::Error(ErrorKind::Other, ErrorText(error));
    return ErrorStatus(error);
}

Status Win32Files::Move(const std::string& from, const std::string& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another drive fails, as a rename does.
    return Done(::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), 0));
}

Status Win32Files::Copy(const std::string& from, const std::string& to, bool failIfExists) {
    const std::wstring source = Wide(from);
    const DWORD attributes = ::GetFileAttributesW(source.c_str());
    if (attributes == kNoAttributes)
        return LastErrorStatus();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ErrorStatus(ERROR_ACCESS_DENIED);
    if (failIfExists && Attributes(to) != kNoAttributes)
        return ErrorStatus(ERROR_FILE_EXISTS);
    return CopyThroughTemporary(source, to, failIfExists);
}

Status Win32Files::DeleteFile(const std::string& path) {
    return Done(::DeleteFileW(Wide(path).c_str()));
}

Status Win32Files::RemoveDirectory(const std::string& path) {
    return Done(::RemoveDirectoryW(Wide(path).c_str()));
}

std::vector<std::string> Win32Files::List(const std::string& folder) {
    std::vector<std::string> names;
    std::wstring pattern = Wide(folder);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Narrow(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

Result<std::string> Win32Files::ReadFile(const std::string& path) {
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorStatus();
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            const Status failed = LastErrorStatus();
            ::CloseHandle(file);
            return failed;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::CloseHandle(file);
    return bytes;
}

namespace {

Status WriteWhole(const std::string& path, const std::string& bytes, Publish publish) {
    ReplacingFile file;
    if (Status created = file.Create(path); !created)
        return created;
    if (Status written = file.Write(bytes.data(), bytes.size()); !written)
        return written;
    return file.CommitDurably(publish);
}

} // namespace

Status Win32Files::WriteFile(const std::string& path, const std::string& bytes) {
    return WriteWhole(path, bytes, Publish::Replace);
}

Status Win32Files::WriteNewFile(const std::string& path, const std::string& bytes) {
    return WriteWhole(path, bytes, Publish::KeepExisting);
}

Status Win32Files::SetCurrentDirectory(const std::string& path) {
    return Done(::SetCurrentDirectoryW(Wide(path).c_str()));
}

std::string Win32Files::GetCurrentDirectory() {
    std::wstring folder(MAX_PATH, L'\0');
    DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length > folder.size()) {
        folder.resize(length);
        length = ::GetCurrentDirectoryW(length, folder.data());
    }
    folder.resize(length);
    return Narrow(folder);
}

// The system resolves every path itself; a relative one starts in the current folder.
std::optional<std::string> Win32Files::NativePath(const std::string& path) {
    const std::wstring wide = Wide(path);
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return std::nullopt;
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return std::nullopt;
    full.resize(written);
    return Narrow(full);
}

Result<std::string> Win32Files::NativeFolder(const std::string& hostFolder, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos)
        return ErrorStatus(ERROR_INVALID_NAME);
    std::string folder = hostFolder;
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    folder += name;
    if (Status created = CreateDirectory(folder); !created && created.kind != ErrorKind::Exists)
        return created;
    return folder;
}

std::optional<std::uint64_t> Win32Files::FreeSpace(const std::string& path) {
    auto folder = NativePath(path);
    if (!folder)
        return std::nullopt;
    // A folder that does not exist yet will lie on the disk of its nearest existing parent.
    ULARGE_INTEGER available{};
    while (!::GetDiskFreeSpaceExW(Wide(*folder).c_str(), &available, nullptr, nullptr)) {
        const auto cut = folder->find_last_of('\\');
        if (cut == std::string::npos || cut < 3)
            return std::nullopt;
        folder->resize(cut);
    }
    return available.QuadPart;
}

} // namespace olv::platform::win32
