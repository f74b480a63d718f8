#pragma once
// The ODBC installer of Windows: the library is loaded by the name it is given and the
// configuration tool (odbcconf.exe) is started through the shell.
#include "platform/odbc_installer.h"

namespace olv::platform::win32 {

class Win32OdbcInstaller : public OdbcInstaller {
public:
    std::unique_ptr<OdbcInstallerLibrary> LoadLibrary(const std::string& name) override;
    Status StartConfigurationTool(const std::string& parameters, const std::string& workingFolder) override;
    bool DriverInstalled(const std::string& driver) override;
};

// UTF-8 text in the system's ANSI code page, NULs kept: the installer's entries take 8-bit text.
std::string AnsiText(const std::string& utf8);

} // namespace olv::platform::win32
