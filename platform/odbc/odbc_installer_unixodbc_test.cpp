// The ODBC installer of this host against unixODBC and the stand-in middleware's driver.
#include "platform/odbc/odbc_installer_unixodbc.h"
#include "platform/posix/files_posix.h"
#include "tests/support/install_support.h"
#include "tests/support/odbc_sandbox.h"
#include "tests/support/sandbox.h"

#include <fstream>
#include <gtest/gtest.h>

namespace olv::platform::odbc {
namespace {

using namespace std::string_literals;

TEST(ToolActionTest, ActionDriverAndAttributes) {
    const auto action = ParseToolAction("/A {CONFIGDSN \"CONNX32\" \"DSN=DTVDAT|Server=localhost|Database=c:\\a b\"}");
    ASSERT_TRUE(action);
    EXPECT_EQ("CONFIGDSN", action->action);
    EXPECT_EQ("CONNX32", action->driver);
    EXPECT_EQ((std::vector<std::string>{"DSN=DTVDAT", "Server=localhost", "Database=c:\\a b"}), action->attributes);
    for (const char* bad : {"", "/A", "/A {CONFIGDSN \"CONNX32\"}", "/A {CONFIGDSN \"CONNX32\" \"DSN=X\"",
                            "/A {CONFIGDSN \"CONNX32\" \"DSN=X\"} mais", "/A {\"CONNX32\" \"DSN=X\"}",
                            "/A {CONFIGDSN \"CONNX32\" \"Database=c:\\a\"b\"}"})
        EXPECT_FALSE(ParseToolAction(bad)) << bad;
}

class OdbcInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::SqliteOdbcDriver().empty())
            GTEST_SKIP() << "no SQLite ODBC driver on this host";
        odbc.RegisterConnxDriver();
    }

    test::TempDriveMap drives;
    test::OdbcSandbox odbc{drives.Root() / "odbc"};
    posix::PosixFiles files{drives.settings};
    UnixOdbcInstaller installer{files};
};

TEST_F(OdbcInstallerTest, TheDriverManagerListsTheRegisteredDriverByName) {
    EXPECT_TRUE(installer.DriverInstalled("CONNX32"));
    EXPECT_TRUE(installer.DriverInstalled("connx32"));
    EXPECT_FALSE(installer.DriverInstalled("CONNX"));
    EXPECT_FALSE(installer.DriverInstalled("OUTRO DRIVER"));
}

TEST_F(OdbcInstallerTest, TheInstallerLibraryByItsWindowsName) {
    EXPECT_EQ(nullptr, installer.LoadLibrary("ODBCCP64.DLL"));
    EXPECT_EQ(nullptr, installer.LoadLibrary("libodbcinst.so.2"));
    const auto library = installer.LoadLibrary("odbccp32.dll");
    ASSERT_NE(nullptr, library);
    EXPECT_FALSE(library->FindEntry("SQLConfigDataSourceX"));
    const auto entry = library->FindEntry("SQLConfigDataSource");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry(DataSourceRequest::AddSystem, "CONNX32",
                      "DSN=DTVDAT\0Dd=c:\\x.cdd\0Exclusive=0\0Description=OLVAXEN INFORMATICA install\0\0"s));
    EXPECT_TRUE(entry(DataSourceRequest::AddUser, "CONNX32", "DSN=DTVDAT\0Dd=c:\\y.cdd\0\0"s));
    EXPECT_FALSE(entry(DataSourceRequest::AddUser, "SEM_DRIVER", "DSN=DTVDAT\0\0"s));
    const std::string system = test::ReadHostFile(odbc.SystemIni());
    EXPECT_NE(std::string::npos, system.find("Dd=c:\\x.cdd\nExclusive=0\nDescription=OLVAXEN INFORMATICA install"))
        << system;
    EXPECT_NE(std::string::npos, test::ReadHostFile(odbc.UserIni()).find("Dd=c:\\y.cdd")) << system;
    EXPECT_TRUE(entry(DataSourceRequest::RemoveUser, "CONNX32", "DSN=DTVDAT\0\0"s));
    EXPECT_EQ(std::string::npos, test::ReadHostFile(odbc.UserIni()).find("DTVDAT"));
}

TEST_F(OdbcInstallerTest, ConfigDsnAddsTheUserDataSourceWithTheHostPathOfTheDictionary) {
    // A value already in the section stays.
    std::ofstream(odbc.UserIni()) << "[DTVDAT]\nDATADICTIONARY=c:\\olvaxen\\dat\\dtvdat_c.cdd\n";
    ASSERT_TRUE(installer.StartConfigurationTool(
        "/A {CONFIGDSN \"CONNX32\" \"DSN=DTVDAT|Server=localhost|Database=c:\\olvaxen\\dat\\dtvdat_c.cdd\"}",
        "C:\\Windows\\System32\\"));
    const std::string user = test::ReadHostFile(odbc.UserIni());
    EXPECT_NE(std::string::npos, user.find("DATADICTIONARY=c:\\olvaxen\\dat\\dtvdat_c.cdd\n")) << user;
    EXPECT_NE(std::string::npos, user.find("Driver=CONNX32\n")) << user;
    EXPECT_NE(std::string::npos, user.find("Server=localhost\n")) << user;
    EXPECT_NE(std::string::npos,
              user.find("Database=" + (drives.Root() / "C" / "olvaxen" / "dat" / "dtvdat_c.cdd").string() + "\n"))
        << user;
    EXPECT_EQ("", test::ReadHostFile(odbc.SystemIni()));
}

TEST_F(OdbcInstallerTest, ConfigurationToolFailures) {
    EXPECT_FALSE(installer.StartConfigurationTool("/A {CONFIGDSN \"SEM_DRIVER\" \"DSN=DTVDAT\"}", ""));
    EXPECT_FALSE(installer.StartConfigurationTool("/A {REGSVR \"x.dll\" \"y\"}", ""));
    EXPECT_FALSE(installer.StartConfigurationTool("CONFIGDSN", ""));
    EXPECT_EQ("", test::ReadHostFile(odbc.UserIni()));
}

} // namespace
} // namespace olv::platform::odbc
