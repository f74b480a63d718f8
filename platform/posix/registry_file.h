#pragma once
// Registry keys that have no equivalent on this host, kept in one text file in the
// installer's state folder, in the manner of an exported registry file:
//
//     [HKEY_CURRENT_USER\Software\Olvaxen]
//     "Nome"="C:\\OLVAXEN\\exe"
//
// Key paths and value names compare without regard to letter case, as on Windows. In a
// value, a backslash, a double quote and a control character are written as \\, \" and \xHH.
#include "platform/registry.h"

#include <string>

namespace olv::platform::posix {

class FileRegistry : public Registry {
public:
    explicit FileRegistry(std::string stateFolder);
    OpenedKey CreateKey(RegistryRoot root, const std::string& path) override;

    // The file's host path.
    const std::string& File() const { return file_; }

private:
    std::string folder_;
    std::string file_;
};

} // namespace olv::platform::posix
