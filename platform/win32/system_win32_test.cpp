// What the Windows backends read from the system: the computer, the program, the network,
// the ODBC installer library.
#include "platform/win32/windows_api.h"

#include "platform/win32/network_win32.h"
#include "platform/win32/odbc_installer_win32.h"
#include "platform/win32/system_info_win32.h"
#include "platform/win32/wide.h"
#include "tests/windows/temp_folder.h"
#include "text/names.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace olv::platform::win32 {
namespace {

TEST(Win32SystemInfoTest, NamesTheComputerAndTheProgram) {
    Win32SystemInfo system;
    const std::string name = system.ComputerName();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name, text::UpperAscii(name));
    const std::string folder = system.ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_EQ(system.ProgramPath().rfind(folder, 0), 0u);
    system.TrimWorkingSet();
}

// Without a network provider (Wine has none) every connection is refused so; the table of
// network errors words it for the technician.
TEST(Win32NetworkTest, AConnectionWithoutANetworkIsRefused) {
    Win32Network network;
    EXPECT_EQ(network.AddConnection("\\\\SERVIDOR\\c", "", "Q:"), net::kNoNetwork);
}

// What the last connection call was given.
struct ConnectionCall {
    DWORD type = 0;
    std::wstring remote, local, password;
    bool noPassword = false, noUser = false;
    DWORD flags = 0;
};
ConnectionCall lastCall;

DWORD WINAPI RecordConnection(LPNETRESOURCEW resource, LPCWSTR password, LPCWSTR user, DWORD flags) {
    lastCall = {resource->dwType,
                resource->lpRemoteName ? resource->lpRemoteName : L"",
                resource->lpLocalName ? resource->lpLocalName : L"",
                password ? password : L"",
                password == nullptr,
                user == nullptr,
                flags};
    return ERROR_ALREADY_ASSIGNED;
}

// Wine cannot make a connection, so the call's arguments are checked where the system would get them.
TEST(Win32NetworkTest, TheConnectionIsRememberedForTheNextLogOn) {
    struct Case {
        std::string remote, password, local;
        bool noPassword;
    };
    const Case cases[] = {
        {"\\SERVIDOR\c", "", "S:", true},
        {"\\Servidor-Instalação\c", "senha ç", "T:", false},
    };
    for (const Case& c : cases) {
        Win32Network network(RecordConnection);
        EXPECT_EQ(network.AddConnection(c.remote, c.password, c.local), ERROR_ALREADY_ASSIGNED);
        EXPECT_EQ(lastCall.flags, static_cast<DWORD>(CONNECT_UPDATE_PROFILE)) << c.remote;
        EXPECT_EQ(lastCall.type, static_cast<DWORD>(RESOURCETYPE_DISK));
        EXPECT_EQ(Narrow(lastCall.remote), c.remote);
        EXPECT_EQ(Narrow(lastCall.local), c.local);
        EXPECT_EQ(Narrow(lastCall.password), c.password);
        EXPECT_EQ(lastCall.noPassword, c.noPassword);
        EXPECT_TRUE(lastCall.noUser);
    }
}

TEST(Win32OdbcInstallerTest, LoadsTheInstallerByNameAndFindsItsEntry) {
    Win32OdbcInstaller installer;
    EXPECT_EQ(installer.LoadLibrary("NAOEXISTE32.DLL"), nullptr);
    auto library = installer.LoadLibrary("ODBCCP32.DLL");
    ASSERT_NE(library, nullptr);
    EXPECT_FALSE(library->FindEntry("NaoExiste"));
    const auto entry = library->FindEntry("SQLConfigDataSource");
    ASSERT_TRUE(entry);
    // A driver that is not installed takes no data source.
    const std::string attributes = std::string("DSN=DTVDAT_TESTE") + '\0' + '\0';
    EXPECT_FALSE(entry(DataSourceRequest::AddUser, "Driver Olvaxen Inexistente", attributes));
}

// A driver whose setup library (tests/windows/standin_setup.cpp) takes data sources, registered
// under a name of this test alone.
class StandInDriverTest : public ::testing::Test {
protected:
    StandInDriverTest() {
        const std::string key = "Software\\ODBC\\ODBCINST.INI\\" + driver;
        HKEY opened = nullptr;
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr);
        for (const char* value : {"Driver", "Setup"}) {
            const std::wstring path = Wide(OLV_STANDIN_SETUP);
            ::RegSetValueExW(opened, Wide(value).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
        }
        ::RegCloseKey(opened);
    }
    ~StandInDriverTest() override {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, Wide("Software\\ODBC\\ODBCINST.INI\\" + driver).c_str());
        for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            ::RegDeleteTreeW(root, Wide("Software\\ODBC\\ODBC.INI\\" + source).c_str());
    }

    // The dictionary the data source holds, wherever the installer put it.
    std::optional<std::string> Dictionary() const {
        for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            wchar_t value[512] = {};
            DWORD size = sizeof value;
            if (::RegGetValueW(root, Wide("Software\\ODBC\\ODBC.INI\\" + source).c_str(), L"DATADICTIONARY",
                               RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS)
                return Narrow(value);
        }
        return std::nullopt;
    }

    const std::string driver = test::UniqueName("CONNX32 de teste ");
    const std::string source = test::UniqueName("DTVDAT_TESTE");
};

TEST_F(StandInDriverTest, TheInstallersEntryAddsAndRemovesDataSourcesThroughTheDriversSetup) {
    Win32OdbcInstaller installer;
    auto library = installer.LoadLibrary("ODBCCP32.DLL");
    ASSERT_NE(library, nullptr);
    const auto entry = library->FindEntry("SQLConfigDataSource");
    ASSERT_TRUE(entry);
    const std::string dictionary = "c:\\olvaxen\\dat\\dicionário.cdd";
    const std::string attributes = "DSN=" + source + '\0' + "DATADICTIONARY=" + dictionary + '\0' + '\0';
    for (const auto request : {DataSourceRequest::AddUser, DataSourceRequest::AddSystem}) {
        EXPECT_TRUE(entry(request, driver, attributes)) << static_cast<int>(request);
        EXPECT_EQ(Dictionary(), dictionary);
    }
    EXPECT_TRUE(entry(DataSourceRequest::RemoveUser, driver, "DSN=" + source + '\0' + '\0'));
}

TEST(AnsiTextTest, UsesTheSystemsCodePageAndKeepsNuls) {
    EXPECT_EQ(AnsiText(std::string("a=ação\0b\0\0", 12)), std::string("a=a\xe7\xe3o\0b\0\0", 10));
}

} // namespace
} // namespace olv::platform::win32
