#pragma once
// Splits Windows paths into a root (drive letter or network share) and components.
#include <optional>
#include <string>
#include <vector>

namespace olv::platform::posix {

struct WindowsPath {
    std::string root;                    // "C:" or "\\SERVER\SHARE", upper case
    std::vector<std::string> components; // after "." and ".." were applied
};

// `current` is the current folder, used for paths without a drive or share.
std::optional<WindowsPath> ParseWindowsPath(const std::string& path, const std::string& current);
std::string JoinWindowsPath(const WindowsPath& path);

} // namespace olv::platform::posix
