#include "platform/posix/system_info_posix.h"

#include "text/names.h"

#include <filesystem>
#include <malloc.h>
#include <unistd.h>

namespace olv::platform::posix {

std::string PosixSystemInfo::ComputerName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "";
    const std::string host = name;
    // Windows gives the NetBIOS form: no domain, upper case.
    return text::UpperAscii(host.substr(0, host.find('.')));
}

// The program's folder as a Windows path, through the drive map; empty when no drive holds it.
std::string PosixSystemInfo::ProgramFolder() {
    std::error_code error;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error)
        return "";
    for (const auto& [letter, host] : drives_) {
        const auto relative = folder.lexically_relative(host);
        if (relative.empty() || *relative.begin() == "..")
            continue;
        std::string path = std::string(1, letter) + ":\\";
        for (const auto& part : relative) {
            if (part != ".")
                path += part.string() + "\\";
        }
        return path;
    }
    return "";
}

void PosixSystemInfo::TrimWorkingSet() {
    ::malloc_trim(0);
}

} // namespace olv::platform::posix
