// The registry of this host: data-source keys in unixODBC's files, every other key in the
// state folder's file.
#include "platform/odbc/registry_odbc.h"
#include "platform/posix/registry_file.h"
#include "tests/support/install_support.h"
#include "tests/support/odbc_sandbox.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace olv::platform {
namespace {

using test::ReadHostFile;

class RegistryTest : public ::testing::Test {
protected:
    std::string Read(RegistryRoot root, const std::string& key, const std::string& name) {
        auto opened = registry.CreateKey(root, key);
        EXPECT_TRUE(opened.status) << opened.status.message;
        return opened.key ? opened.key->ReadString(name).value_or("<nenhum>") : "<sem chave>";
    }
    void Write(RegistryRoot root, const std::string& key, const std::string& name, const std::string& value) {
        auto opened = registry.CreateKey(root, key);
        ASSERT_TRUE(opened.status) << opened.status.message;
        ASSERT_TRUE(opened.key->WriteString(name, value));
    }

    test::TempDriveMap drives;
    test::OdbcSandbox odbc{drives.Root() / "odbc"};
    posix::FileRegistry others{drives.settings.stateFolder};
    odbc::OdbcRegistry registry{others};
};

TEST(DataSourceOfKeyTest, OnlyTheKeysOfADataSource) {
    struct Case {
        const char* key;
        std::optional<std::string> dataSource;
    };
    for (const Case& c : {
             Case{"\\Software\\ODBC\\ODBC.INI\\DTVDAT", "DTVDAT"},
             Case{"Software\\ODBC\\ODBC.INI\\DTVDAT", "DTVDAT"},
             Case{"\\SOFTWARE\\odbc\\odbc.ini\\Outra Fonte\\", "Outra Fonte"},
             Case{"\\Software\\WOW6432Node\\ODBC\\ODBC.INI\\DTVDAT", "DTVDAT"},
             Case{"\\Software\\ODBC\\ODBC.INI", std::nullopt},
             Case{"\\Software\\ODBC\\ODBC.INI\\DTVDAT\\Mais", std::nullopt},
             Case{"\\Software\\ODBC\\ODBCINST.INI\\CONNX32", std::nullopt},
             Case{"\\Software\\Olvaxen\\ODBC.INI\\DTVDAT", std::nullopt},
             Case{"\\Software\\ODBC\\\\ODBC.INI\\DTVDAT", std::nullopt},
         }) {
        EXPECT_EQ(c.dataSource, odbc::DataSourceOfKey(c.key)) << c.key;
    }
}

TEST_F(RegistryTest, DataSourceKeysAreSectionsOfTheUserAndTheSystemFile) {
    Write(RegistryRoot::CurrentUser, "\\Software\\ODBC\\ODBC.INI\\DTVDAT", "DATADICTIONARY", "c:\\olvaxen\\u.cdd");
    Write(RegistryRoot::LocalMachine, "\\Software\\ODBC\\ODBC.INI\\DTVDAT", "DATADICTIONARY", "S:\\olvaxen\\s.cdd");
    EXPECT_EQ("[DTVDAT]\nDATADICTIONARY=c:\\olvaxen\\u.cdd\n\n", ReadHostFile(odbc.UserIni()));
    EXPECT_EQ("[DTVDAT]\nDATADICTIONARY=S:\\olvaxen\\s.cdd\n\n", ReadHostFile(odbc.SystemIni()));
    // The 32-bit programs' system key is the same system section on this host.
    EXPECT_EQ("S:\\olvaxen\\s.cdd",
              Read(RegistryRoot::LocalMachine, "\\Software\\WOW6432Node\\ODBC\\ODBC.INI\\DTVDAT", "datadictionary"));
    EXPECT_EQ("c:\\olvaxen\\u.cdd",
              Read(RegistryRoot::CurrentUser, "\\software\\odbc\\odbc.ini\\dtvdat", "DATADICTIONARY"));
}

TEST_F(RegistryTest, AKeyOpenedWithCreationStaysEmpty) {
    EXPECT_EQ("<nenhum>", Read(RegistryRoot::CurrentUser, "\\Software\\ODBC\\ODBC.INI\\DTVDAT", "DATADICTIONARY"));
    EXPECT_EQ("<nenhum>", Read(RegistryRoot::LocalMachine, "\\Software\\ODBC\\ODBC.INI\\DTVDAT", "DATADICTIONARY"));
    EXPECT_EQ("<nenhum>", Read(RegistryRoot::CurrentUser, "\\Software\\Olvaxen\\Instalador", "Pasta"));
    EXPECT_EQ("[DTVDAT]\n\n", ReadHostFile(odbc.UserIni()));
    EXPECT_EQ("[DTVDAT]\n\n", ReadHostFile(odbc.SystemIni()));
    EXPECT_NE(std::string::npos,
              ReadHostFile(others.File()).find("\n[HKEY_CURRENT_USER\\Software\\Olvaxen\\Instalador]\n"));
    // Opening it again adds nothing.
    EXPECT_EQ("<nenhum>", Read(RegistryRoot::CurrentUser, "\\Software\\ODBC\\ODBC.INI\\dtvdat", "DATADICTIONARY"));
    EXPECT_EQ("[DTVDAT]\n\n", ReadHostFile(odbc.UserIni()));
}

TEST_F(RegistryTest, ADataSourceValueThatWouldBreakTheFileIsRefused) {
    auto opened = registry.CreateKey(RegistryRoot::CurrentUser, "\\Software\\ODBC\\ODBC.INI\\DTVDAT");
    ASSERT_TRUE(opened.status);
    EXPECT_FALSE(opened.key->WriteString("DATADICTIONARY", "c:\\a\n[OUTRA]\nDriver=x"));
    EXPECT_FALSE(opened.key->WriteString("A=B", "c"));
    EXPECT_EQ(std::string::npos, ReadHostFile(odbc.UserIni()).find("OUTRA"));
    EXPECT_FALSE(registry.CreateKey(RegistryRoot::CurrentUser, "\\Software\\ODBC\\ODBC.INI\\[X]").status);
}

TEST_F(RegistryTest, OtherKeysKeepAnyTextAndIgnoreLetterCase) {
    const std::string value = "C:\\OLVAXEN \"exe\"\tlinha\nnova ção";
    Write(RegistryRoot::LocalMachine, "\\Software\\Olvaxen", "Pasta", value);
    Write(RegistryRoot::LocalMachine, "\\SOFTWARE\\OLVAXEN\\", "pasta", value + "!");
    Write(RegistryRoot::CurrentUser, "\\Software\\Olvaxen", "Pasta", "do usuário");
    // A new store over the same file reads what the first wrote.
    posix::FileRegistry again(drives.settings.stateFolder);
    auto opened = again.CreateKey(RegistryRoot::LocalMachine, "Software\\olvaxen");
    ASSERT_TRUE(opened.status);
    EXPECT_EQ(value + "!", opened.key->ReadString("PASTA"));
    EXPECT_EQ(std::nullopt, opened.key->ReadString("Outra"));
    EXPECT_EQ("do usuário", Read(RegistryRoot::CurrentUser, "\\Software\\Olvaxen", "Pasta"));
    EXPECT_EQ(std::string::npos, ReadHostFile(others.File()).find('\t')); // one value, one line
    EXPECT_FALSE(again.CreateKey(RegistryRoot::CurrentUser, "\\").status);
}

// A store damaged outside the program is said with its line, never read in part nor saved over.
TEST_F(RegistryTest, ADamagedStoreIsSaidAndLeftAsItIs) {
    const std::string lines[] = {
        "\"Pasta\"=\"a\\xZZ\"",
        "\"Pasta\"=\"a\\x4\"",
        "\"Pasta\"=\"a\\q\"",
        "\"Pasta\"=\"a\\",
        "\"Pasta\"=\"a\" resto",
        "\"Pasta\"",
        "Pasta=a",
    };
    for (const std::string& line : lines) {
        const std::string damaged = "; antes\n\n[HKEY_LOCAL_MACHINE\\Software\\Olvaxen]\n\"Ok\"=\"1\"\n" + line + "\n";
        std::filesystem::create_directories(drives.settings.stateFolder);
        std::ofstream(others.File(), std::ios::binary) << damaged;
        const auto opened = registry.CreateKey(RegistryRoot::LocalMachine, "\\Software\\Olvaxen");
        EXPECT_FALSE(opened.status) << line;
        EXPECT_EQ(opened.status.message, "Arquivo de registro danificado: " + others.File() + ", linha 5") << line;
        EXPECT_EQ(ReadHostFile(others.File()), damaged) << line;
    }
    std::ofstream(others.File(), std::ios::binary)
        << "[HKEY_LOCAL_MACHINE\\Software\\Olvaxen]\n\"Ok\"=\"\\x41\\\\\\\"\"\n";
    EXPECT_EQ(Read(RegistryRoot::LocalMachine, "\\Software\\Olvaxen", "Ok"), "A\\\"");
}

} // namespace
} // namespace olv::platform
