#pragma once
// The ODBC installer of this host: unixODBC's libodbcinst stands for "ODBCCP32.DLL", and the
// configuration tool's CONFIGDSN and CONFIGSYSDSN actions are carried out at once through it.
#include "platform/files.h"
#include "platform/odbc_installer.h"

#include <optional>
#include <string>
#include <vector>

namespace olv::platform::odbc {

// A configuration tool action: /A {ACTION "driver" "keyword=value|keyword=value"}.
struct ToolAction {
    std::string action; // upper case
    std::string driver;
    std::vector<std::string> attributes;
};
// nullopt when the text is not one action in that form.
std::optional<ToolAction> ParseToolAction(const std::string& parameters);

class UnixOdbcInstaller : public OdbcInstaller {
public:
    explicit UnixOdbcInstaller(Files& files) : files_(files) {}
    std::unique_ptr<OdbcInstallerLibrary> LoadLibrary(const std::string& name) override;
    Status StartConfigurationTool(const std::string& parameters, const std::string& workingFolder) override;
    bool DriverInstalled(const std::string& driver) override;

private:
    std::string HostAttribute(const std::string& attribute) const;
    std::string WithDictionaryDatabase(const std::string& block) const;

    Files& files_;
};

} // namespace olv::platform::odbc
