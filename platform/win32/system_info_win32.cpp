#include "platform/win32/windows_api.h"

#include "platform/win32/stop_requests_win32.h"
#include "platform/win32/system_info_win32.h"
#include "platform/win32/wide.h"

namespace olv::platform::win32 {

std::string Win32SystemInfo::ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return ::GetComputerNameW(name, &size) ? Narrow(std::wstring(name, size)) : "";
}

std::string Win32SystemInfo::ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return "";
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string Win32SystemInfo::ProgramFolder() {
    const std::string program = ProgramPath();
    const auto slash = program.find_last_of('\\');
    return slash == std::string::npos ? "" : program.substr(0, slash + 1);
}

void Win32SystemInfo::TrimWorkingSet() {
    ::SetProcessWorkingSetSize(::GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

std::optional<StopRequest> Win32SystemInfo::PendingStop() {
    return CaughtConsoleStop();
}

} // namespace olv::platform::win32
