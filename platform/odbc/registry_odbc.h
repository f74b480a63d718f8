#pragma once
// The registry of this host. The keys of ODBC data sources, "\Software\ODBC\ODBC.INI\<name>"
// and its "\Software\WOW6432Node\..." form, are the sections <name> of unixODBC's odbc.ini:
// the current user's for HKEY_CURRENT_USER, the system's for HKEY_LOCAL_MACHINE, reached
// through unixODBC's installer calls, so that ODBCINI and ODBCSYSINI are honoured and every
// ODBC program of the host sees what is written. Every other key goes to `others`.
#include "platform/registry.h"

#include <optional>
#include <string>

namespace olv::platform::odbc {

// The data source named by a key path, when the path is a data source's key.
std::optional<std::string> DataSourceOfKey(const std::string& path);

class OdbcRegistry : public Registry {
public:
    explicit OdbcRegistry(Registry& others) : others_(others) {}
    OpenedKey CreateKey(RegistryRoot root, const std::string& path) override;

private:
    Registry& others_;
};

} // namespace olv::platform::odbc
