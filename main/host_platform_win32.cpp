// The composition root of the Windows build: every platform interface gets its backend here.
#include "platform/host_platform.h"
#include "platform/odbc/database_unixodbc.h"
#include "platform/win32/arguments_win32.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/files_win32.h"
#include "platform/win32/ftp_wininet.h"
#include "platform/win32/http_wininet.h"
#include "platform/win32/network_win32.h"
#include "platform/win32/odbc_installer_win32.h"
#include "platform/win32/processes_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/shell_win32.h"
#include "platform/win32/system_info_win32.h"
#include "platform/zip_reader.h"

namespace olv::platform {
namespace {

// The special folders the links go to, as the system names them.
constexpr int kSystemFolders[] = {16 /* desktop */, 9 /* Send To */, 37 /* system */};

class Win32HostPlatform : public HostPlatform {
public:
    Win32HostPlatform()
        : services_{files_, processes_, clock_,         http_,     system_, ftp_,
                    *zip_,  registry_,  odbcInstaller_, database_, network_} {}

    Platform& Services() override { return services_; }

private:
    win32::Win32Files files_;
    win32::Win32Processes processes_;
    win32::Win32Clock clock_;
    win32::WinInetHttp http_;
    win32::WinInetFtp ftp_;
    std::unique_ptr<Zip> zip_ = MakeZipReader();
    win32::Win32SystemInfo system_;
    win32::Win32Registry registry_;
    win32::Win32OdbcInstaller odbcInstaller_;
    // The same ODBC code as elsewhere, over the system's driver manager (odbc32).
    odbc::UnixOdbcDatabase database_;
    win32::Win32Network network_;
    Platform services_;
};

} // namespace

std::unique_ptr<HostPlatform> MakeHostPlatform(const Settings&) {
    return std::make_unique<Win32HostPlatform>();
}

std::unique_ptr<SystemInfo> MakeSystemInfo(const Settings&) {
    return std::make_unique<win32::Win32SystemInfo>();
}

// Nothing to set on Windows.
void PrepareProcess() {}

std::vector<std::string> ProgramArguments(int, char**) {
    return win32::CommandLineArguments();
}

void CompleteSettings(Settings& settings) {
    for (const int csidl : kSystemFolders) {
        if (settings.specialFolders.count(csidl))
            continue;
        if (const auto folder = win32::SpecialFolder(csidl))
            settings.specialFolders[csidl] = *folder;
    }
}

} // namespace olv::platform
