#pragma once
// Files and folders on the real drives and shares of Windows: a Windows path is the
// system's own path.
#include "platform/files.h"

namespace olv::platform::win32 {

class Win32Files : public Files {
public:
    bool FileExists(const std::string& path) override;
    bool DirectoryExists(const std::string& path) override;
    Status CreateDirectory(const std::string& path) override;
    Status Move(const std::string& from, const std::string& to) override;
    Status Copy(const std::string& from, const std::string& to, bool failIfExists) override;
    Status DeleteFile(const std::string& path) override;
    Status RemoveDirectory(const std::string& path) override;
    std::vector<std::string> List(const std::string& folder) override;
    Result<std::string> ReadFile(const std::string& path) override;
    Status WriteFile(const std::string& path, const std::string& bytes) override;
    Status WriteNewFile(const std::string& path, const std::string& bytes) override;
    Status SetCurrentDirectory(const std::string& path) override;
    std::string GetCurrentDirectory() override;
    std::optional<std::string> NativePath(const std::string& path) override;

    // Below a folder found so: the folder `name` inside it, created when missing; and the names
    // in a folder. On Windows a host path is the Windows path itself.
    Result<std::string> NativeFolder(const std::string& hostFolder, const std::string& name) override;
    std::vector<std::string> ListNative(const std::string& hostFolder) override { return List(hostFolder); }
    // Bytes free for this user on the disk of a path (of its nearest existing folder).
    std::optional<std::uint64_t> FreeSpace(const std::string& path) override;
};

} // namespace olv::platform::win32
