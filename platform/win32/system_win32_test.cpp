// What the Windows backends read from the system: the computer, the program, the network,
// the ODBC installer library.
#include "platform/win32/network_win32.h"
#include "platform/win32/odbc_installer_win32.h"
#include "platform/win32/system_info_win32.h"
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

TEST(AnsiTextTest, UsesTheSystemsCodePageAndKeepsNuls) {
    EXPECT_EQ(AnsiText(std::string("a=ação\0b\0\0", 12)), std::string("a=a\xe7\xe3o\0b\0\0", 10));
}

} // namespace
} // namespace olv::platform::win32
