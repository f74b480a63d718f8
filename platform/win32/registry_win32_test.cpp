// The Windows registry backend on the real registry (of the Wine prefix under test), in keys
// of its own that it removes.
#include "platform/win32/windows_api.h"

#include "platform/win32/registry_win32.h"
#include "platform/win32/wide.h"
#include "tests/windows/temp_folder.h"

#include <gtest/gtest.h>

namespace olv::platform::win32 {
namespace {

class Win32RegistryTest : public ::testing::Test {
protected:
    ~Win32RegistryTest() override {
        for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            for (const char* branch : {"Software\\", "Software\\WOW6432Node\\"})
                ::RegDeleteTreeW(root, Wide(branch + name).c_str());
        }
    }

    // Whether the 64-bit view holds the key.
    static bool Has64BitKey(HKEY root, const std::string& path) {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(root, Wide(path).c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }

    const std::string name = test::UniqueName("OlvaxenTeste");
    Win32Registry registry;
};

TEST_F(Win32RegistryTest, CreatesTheKeyAndKeepsStringsExactly) {
    auto opened = registry.CreateKey(RegistryRoot::CurrentUser, "\\Software\\" + name + "\\DTVDAT");
    ASSERT_TRUE(opened.status) << opened.status.message;
    EXPECT_EQ(opened.key->ReadString("DATADICTIONARY"), std::nullopt);
    const std::string value = "c:\\olvaxen\\dat\\dtvdat_c.cdd \"ação\"";
    ASSERT_TRUE(opened.key->WriteString("DATADICTIONARY", value));
    EXPECT_EQ(opened.key->ReadString("datadictionary"), value);
    // A key opened again holds what was written.
    auto again = registry.CreateKey(RegistryRoot::CurrentUser, "\\SOFTWARE\\" + name + "\\dtvdat");
    ASSERT_TRUE(again.status);
    EXPECT_EQ(again.key->ReadString("DATADICTIONARY"), value);
}

TEST_F(Win32RegistryTest, AKeyCreatedEmptyStays) {
    ASSERT_TRUE(registry.CreateKey(RegistryRoot::CurrentUser, "\\Software\\" + name).status);
    EXPECT_TRUE(Has64BitKey(HKEY_CURRENT_USER, "Software\\" + name));
}

// The ERP's tools are 32-bit programs: their view of the machine's software is WOW6432Node.
TEST_F(Win32RegistryTest, TheMachinesSoftwareIsThe32BitView) {
    auto opened = registry.CreateKey(RegistryRoot::LocalMachine, "\\Software\\" + name);
    ASSERT_TRUE(opened.status) << opened.status.message;
    ASSERT_TRUE(opened.key->WriteString("Valor", "32"));
    EXPECT_TRUE(Has64BitKey(HKEY_LOCAL_MACHINE, "Software\\WOW6432Node\\" + name));
    EXPECT_FALSE(Has64BitKey(HKEY_LOCAL_MACHINE, "Software\\" + name));
}

} // namespace
} // namespace olv::platform::win32
