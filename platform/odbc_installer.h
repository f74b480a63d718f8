#pragma once
// The ODBC installer: its library loaded by name and its data-source entry found by name,
// as the older data-source actions reach it, and the system's ODBC configuration tool.
#include "platform/status.h"

#include <functional>
#include <memory>
#include <string>

namespace olv::platform {

// Request codes of the ODBC installer standard.
enum class DataSourceRequest { AddUser = 1, ConfigureUser = 2, RemoveUser = 3, AddSystem = 4 };

// The installer's data-source entry: adds or removes a data source of a driver, with the
// attributes as one block of "keyword=value" entries, each ended by a NUL, the block ended
// by one more NUL. True on success. No parent window is passed, so no driver shows a dialog.
using ConfigDataSourceEntry =
    std::function<bool(DataSourceRequest request, const std::string& driver, const std::string& attributes)>;

// A loaded installer library; destroying it releases the library.
class OdbcInstallerLibrary {
public:
    virtual ~OdbcInstallerLibrary() = default;
    // The entry of that name, taken to be the data-source entry; empty when the library has
    // none of that name.
    virtual ConfigDataSourceEntry FindEntry(const std::string& name) = 0;
};

class OdbcInstaller {
public:
    virtual ~OdbcInstaller() = default;
    // The installer library by its Windows name ("ODBCCP32.DLL"); null when it cannot be loaded.
    virtual std::unique_ptr<OdbcInstallerLibrary> LoadLibrary(const std::string& name) = 0;
    // Starts the system's ODBC configuration tool with its parameter text
    // (/A {CONFIGDSN "driver" "keyword=value|..."}) in a working folder. Nobody waits for the
    // tool or looks at its outcome beyond this status.
    virtual Status StartConfigurationTool(const std::string& parameters, const std::string& workingFolder) = 0;
    // Whether the driver manager lists a driver of that name ("CONNX32") among those installed.
    virtual bool DriverInstalled(const std::string& driver) = 0;
};

} // namespace olv::platform
