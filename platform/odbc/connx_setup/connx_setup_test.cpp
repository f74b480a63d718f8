// The stand-in middleware's setup library, driven by unixODBC's installer entry as the
// data-source actions drive it, and a query through the data source it recorded.
#include "tests/support/odbc_sandbox.h"
#include "tests/support/sandbox.h"

#include <array>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <odbcinst.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace olv::test {
namespace {

std::string Block(const std::vector<std::string>& entries) {
    std::string block;
    for (const auto& entry : entries)
        block += entry + '\0';
    return block + '\0';
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConnxSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SqliteOdbcDriver().empty())
            GTEST_SKIP() << "no SQLite ODBC driver on this host";
        odbc_.RegisterConnxDriver();
    }

    // One installer request in a child process: libodbcinst keeps the configuration paths it
    // first sees for the life of a process, so each request gets a process of its own.
    bool ConfigDataSource(WORD request, const std::vector<std::string>& attributes) {
        const std::string block = Block(attributes);
        const pid_t child = ::fork();
        if (child == 0) {
            odbc_.Export();
            void* library = ::dlopen("libodbcinst.so.2", RTLD_NOW);
            using Entry = BOOL (*)(HWND, WORD, LPCSTR, LPCSTR);
            const auto entry = library ? reinterpret_cast<Entry>(::dlsym(library, "SQLConfigDataSource")) : nullptr;
            ::_exit(entry && entry(nullptr, request, "CONNX32", block.c_str()) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string Query(const std::string& dsn, const std::string& sql) { return odbc_.Query(dsn, sql); }

    TempDriveMap drives_;
    OdbcSandbox odbc_{drives_.Root() / "odbc"};
};

TEST_F(ConnxSetupTest, AddsAUserDataSourceWithEveryAttribute) {
    const auto database = drives_.Root() / "dtvdat_c.cdd";
    std::ofstream{database}; // an empty file is an empty SQLite database; a missing one is never made
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, {"DSN=DTVDAT", "Server=localhost", "Database=" + database.string(),
                                                "Description=OLVAXEN INFORMATICA install"}));
    const std::string user = Read(odbc_.UserIni());
    EXPECT_NE(std::string::npos, user.find("[DTVDAT]")) << user;
    EXPECT_NE(std::string::npos, user.find("Driver=CONNX32")) << user;
    EXPECT_NE(std::string::npos, user.find("Database=" + database.string())) << user;
    EXPECT_NE(std::string::npos, user.find("Description=OLVAXEN INFORMATICA install")) << user;
    EXPECT_EQ("", Read(odbc_.SystemIni()));

    // The data source reaches an SQLite database through the stand-in driver.
    EXPECT_EQ("1|EMPRESA DEMONSTRACAO\n", Query("DTVDAT", "create table fatcdemp (empresa int, nome varchar(60));\n"
                                                          "insert into fatcdemp values (1, 'EMPRESA DEMONSTRACAO');\n"
                                                          "select empresa, nome from fatcdemp;"));
}

TEST_F(ConnxSetupTest, SystemDataSourceGoesToTheSystemFile) {
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_SYS_DSN, {"DSN=DTVDAT", "Dd=C:\\olvaxen\\dat\\dtvdat_c.cdd", "Exclusive=0",
                                                    "CREATE_DB=\"C:\\olvaxen\\dat\\dtvdat_c.cdd\""}));
    const std::string system = Read(odbc_.SystemIni());
    EXPECT_NE(std::string::npos, system.find("Dd=C:\\olvaxen\\dat\\dtvdat_c.cdd")) << system;
    EXPECT_NE(std::string::npos, system.find("CREATE_DB=\"C:\\olvaxen\\dat\\dtvdat_c.cdd\"")) << system;
    EXPECT_EQ(std::string::npos, Read(odbc_.UserIni()).find("DTVDAT"));
}

TEST_F(ConnxSetupTest, ConfigureKeepsTheOtherAttributesAndRemoveDeletes) {
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, {"DSN=DTVDAT", "Server=localhost", "Database=/tmp/a.cdd"}));
    ASSERT_TRUE(ConfigDataSource(ODBC_CONFIG_DSN, {"DSN=DTVDAT", "Database=/tmp/b.cdd"}));
    std::string user = Read(odbc_.UserIni());
    EXPECT_NE(std::string::npos, user.find("Server=localhost")) << user;
    EXPECT_NE(std::string::npos, user.find("Database=/tmp/b.cdd")) << user;
    EXPECT_EQ(std::string::npos, user.find("/tmp/a.cdd")) << user;

    ASSERT_TRUE(ConfigDataSource(ODBC_REMOVE_DSN, {"DSN=DTVDAT"}));
    EXPECT_EQ(std::string::npos, Read(odbc_.UserIni()).find("DTVDAT"));
}

TEST_F(ConnxSetupTest, AddingAnExistingDataSourceKeepsWhatItsSectionHeld) {
    std::ofstream(odbc_.UserIni()) << "[DTVDAT]\nDATADICTIONARY=c:\\olvaxen\\dat\\dtvdat_c.cdd\n";
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, {"DSN=DTVDAT", "Database=/tmp/a.cdd"}));
    EXPECT_EQ("[DTVDAT]\nDATADICTIONARY=c:\\olvaxen\\dat\\dtvdat_c.cdd\nDriver=CONNX32\nNoCreat=1\n"
              "Database=/tmp/a.cdd\n\n",
              Read(odbc_.UserIni()));
    // A missing database is not made up: the connection fails.
    EXPECT_NE(std::string::npos, Query("DTVDAT", "select 1;").find("ERROR")) << Read(odbc_.UserIni());
    EXPECT_FALSE(std::filesystem::exists("/tmp/a.cdd"));
}

TEST_F(ConnxSetupTest, RequestWithoutADataSourceNameFails) {
    EXPECT_FALSE(ConfigDataSource(ODBC_ADD_DSN, {"Database=/tmp/a.cdd"}));
    EXPECT_FALSE(ConfigDataSource(ODBC_ADD_DSN, {}));
}

} // namespace
} // namespace olv::test
