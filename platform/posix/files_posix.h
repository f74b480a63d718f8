#pragma once
#include "platform/files.h"
#include "platform/posix/windows_path.h"
#include "platform/settings.h"

namespace olv::platform::posix {

// Windows paths on a host folder per drive letter and network share.
class PosixFiles : public Files {
public:
    explicit PosixFiles(const Settings& settings);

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
    Status SetCurrentDirectory(const std::string& path) override;
    std::string GetCurrentDirectory() override;
    std::optional<std::string> NativePath(const std::string& path) override;

    // The drive map as the network connections of this run change it: a drive letter
    // (upper case) bound to a host folder lives until the program ends.
    std::optional<std::string> DriveFolder(char letter) const;
    void BindDrive(char letter, const std::string& hostFolder);
    // The host folder of a share "\\SERVER\SHARE" (upper case): one of the settings, else one
    // this machine has mounted.
    std::optional<std::string> ShareFolder(const std::string& share) const;

private:
    std::optional<WindowsPath> Parse(const std::string& path) const;
    std::optional<std::string> Resolve(const WindowsPath& path) const;

    std::map<char, std::string> drives_;
    std::map<std::string, std::string> shares_;
    std::string current_;
};

} // namespace olv::platform::posix
