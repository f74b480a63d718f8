#pragma once
// Files and folders addressed by Windows paths ("C:\OLVAXEN\exe"), with Windows semantics:
// names compare case-insensitively, a folder is created one level at a time, a move is a
// rename that fails when the target exists or lies on another drive.
#include "platform/status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace olv::platform {

class Files {
public:
    virtual ~Files() = default;

    virtual bool FileExists(const std::string& path) = 0;
    virtual bool DirectoryExists(const std::string& path) = 0;
    // One level: fails when the parent is missing or the name is taken. The failure's kind is
    // Exists only when a folder of that name is there; a file in the way is another failure.
    virtual Status CreateDirectory(const std::string& path) = 0;
    // Rename of a file or a whole folder; fails (kind Exists) when the target exists, or when
    // it is on another drive.
    virtual Status Move(const std::string& from, const std::string& to) = 0;
    virtual Status Copy(const std::string& from, const std::string& to, bool failIfExists) = 0;
    virtual Status DeleteFile(const std::string& path) = 0;
    // Removes an empty folder only.
    virtual Status RemoveDirectory(const std::string& path) = 0;
    // Names (not paths) of the entries of a folder.
    virtual std::vector<std::string> List(const std::string& folder) = 0;
    // The whole content of a file.
    virtual Result<std::string> ReadFile(const std::string& path) = 0;
    // Replaces the file's content (creates it when missing; its folder must exist).
    virtual Status WriteFile(const std::string& path, const std::string& bytes) = 0;
    virtual Status SetCurrentDirectory(const std::string& path) = 0;
    virtual std::string GetCurrentDirectory() = 0;

    // The host's own path for a Windows path, for the platform backends that open files
    // themselves (downloads, extraction). Resolves existing components case-insensitively;
    // nullopt when the drive or share is unknown.
    virtual std::optional<std::string> NativePath(const std::string& path) = 0;
};

} // namespace olv::platform
