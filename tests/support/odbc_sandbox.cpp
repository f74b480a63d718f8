#include "tests/support/odbc_sandbox.h"

#include "tests/support/shell_quote.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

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

void OdbcSandbox::AddUserDataSource(const std::string& name, const std::filesystem::path& database) const {
    std::ofstream(UserIni(), std::ios::app)
        << "[" << name << "]\nDriver=CONNX32\nDatabase=" << database.string() << "\nNoCreat=1\n";
}

void MakeSqliteDatabase(const std::filesystem::path& path, const std::string& sql) {
    std::filesystem::create_directories(path.parent_path());
    const auto script = path.string() + ".sql";
    std::ofstream(script) << sql << "\n";
    const std::string command = "sqlite3 " + Quoted(path.string()) + " < " + Quoted(script);
    const int status = std::system(command.c_str());
    std::filesystem::remove(script);
    if (status != 0)
        throw std::runtime_error("sqlite3 failed: " + command);
}

std::string CompanyTableSql(const std::vector<std::string>& rows) {
    std::string sql = "create table fatcdemp (empresa integer, filial integer, empresa_ovx varchar(10), "
                      "nome varchar(60), CGC varchar(18));\n";
    for (const auto& row : rows)
        sql += "insert into fatcdemp values (" + row + ");\n";
    return sql;
}

void OdbcSandbox::Export() const {
    ::setenv("ODBCSYSINI", folder_.c_str(), 1);
    ::setenv("ODBCINI", UserIni().c_str(), 1);
}

std::string OdbcSandbox::Query(const std::string& dataSource, const std::string& sql) const {
    const auto input = folder_ / "consulta.sql";
    std::ofstream(input) << sql << "\n";
    const std::string command =
        ShellPrefix() + "isql -b -d'|' " + Quoted(dataSource) + " < " + Quoted(input.string()) + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()))
        output += buffer.data();
    return output;
}

std::string OdbcSandbox::ShellPrefix() const {
    return "ODBCSYSINI='" + folder_.string() + "' ODBCINI='" + UserIni().string() + "' ";
}

} // namespace olv::test
