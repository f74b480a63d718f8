#pragma once
// unixODBC's configuration moved into a temporary folder, and the stand-in middleware
// driver "CONNX32" registered there: the SQLite ODBC driver with the project's setup library.
#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

// The host's SQLite ODBC driver library; empty when none is installed.
std::string SqliteOdbcDriver();
// The setup library built by the project.
std::string ConnxSetupLibrary();

// An SQLite database made by SQL statements (with the sqlite3 program).
void MakeSqliteDatabase(const std::filesystem::path& path, const std::string& sql);
// The SQL of the ERP's company table holding these rows, each "empresa, filial, 'ovx', 'nome', 'cgc'".
std::string CompanyTableSql(const std::vector<std::string>& rows);

class OdbcSandbox {
public:
    // `folder` receives odbcinst.ini, the system odbc.ini (empty) and the user odbc.ini.
    explicit OdbcSandbox(const std::filesystem::path& folder);
    // Writes the driver "CONNX32" into odbcinst.ini.
    void RegisterConnxDriver() const;
    // A user data source of the driver "CONNX32" on an SQLite database (host path).
    void AddUserDataSource(const std::string& name, const std::filesystem::path& database) const;
    // Sets ODBCSYSINI and ODBCINI in this process's environment: programs started afterwards
    // (and libodbcinst when first loaded) see only the sandbox.
    void Export() const;
    // The same two variables as a prefix of a shell command.
    std::string ShellPrefix() const;
    // SQL through a data source with unixODBC's own query tool: rows as "a|b" lines, or its
    // error messages.
    std::string Query(const std::string& dataSource, const std::string& sql) const;
    std::filesystem::path SystemIni() const { return folder_ / "odbc.ini"; }
    std::filesystem::path UserIni() const { return folder_ / "user_odbc.ini"; }
    std::filesystem::path DriversIni() const { return folder_ / "odbcinst.ini"; }

private:
    std::filesystem::path folder_;
};

} // namespace olv::test
