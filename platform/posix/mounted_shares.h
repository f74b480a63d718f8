#pragma once
// Network shares this machine has mounted already (CIFS / SMB), so that a share the
// settings do not name can still be reached as "\\SERVER\SHARE".
#include <map>
#include <string>

namespace olv::platform::posix {

// Share "\\SERVER\SHARE" (upper case) -> mount point, from the text of a mount table in the
// format of /proc/self/mounts. Mounts of a folder inside a share are left out.
std::map<std::string, std::string> SharesInMountTable(const std::string& table);

// "\\\\SERVER\\SHARE" for a path that names a whole share ("\\\\servidor\\c", "//servidor/c/"); empty
// for any other text, a folder inside a share included.
std::string WholeShareName(const std::string& path);

// The shares mounted now.
std::map<std::string, std::string> MountedShares();

} // namespace olv::platform::posix
