#include "platform/posix/system_info_posix.h"

#include "platform/posix/stop_requests_posix.h"
#include "text/names.h"

#include <cstdlib>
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
    if (program_.empty())
        return "";
    const auto folder = program_.parent_path();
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

// An X server or a Wayland compositor: either can show the window.
bool PosixSystemInfo::HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

std::filesystem::path PosixSystemInfo::RunningProgram() {
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

void PosixSystemInfo::TrimWorkingSet() {
    ::malloc_trim(0);
}

std::optional<StopRequest> PosixSystemInfo::PendingStop() {
    return CaughtStopSignal();
}

} // namespace olv::platform::posix
