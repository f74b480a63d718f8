#include "tests/support/odbc_sandbox.h"

#include <cstdlib>
#include <fstream>

namespace olv::test {

std::string SqliteOdbcDriver() {
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
          "/usr/lib/odbc/libsqlite3odbc.so", "/usr/lib64/libsqlite3odbc.so"}) {
        if (std::filesystem::exists(path))
            return path;
    }
    return "";
}

std::string ConnxSetupLibrary() {
    return OLV_BINARY_DIR "/platform/odbc/connx_setup/libolv_connx_setup.so";
}

OdbcSandbox::OdbcSandbox(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    std::ofstream(SystemIni(), std::ios::app);
    std::ofstream(DriversIni(), std::ios::app);
}

void OdbcSandbox::RegisterConnxDriver() const {
    std::ofstream(DriversIni(), std::ios::app)
        << "[CONNX32]\nDescription=CONNX32 (SQLite)\nDriver=" << SqliteOdbcDriver() << "\nSetup=" << ConnxSetupLibrary()
        << "\n";
}

void OdbcSandbox::Export() const {
    ::setenv("ODBCSYSINI", folder_.c_str(), 1);
    ::setenv("ODBCINI", UserIni().c_str(), 1);
}

std::string OdbcSandbox::ShellPrefix() const {
    return "ODBCSYSINI='" + folder_.string() + "' ODBCINI='" + UserIni().string() + "' ";
}

} // namespace olv::test
