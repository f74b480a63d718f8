#include "config/ini_key_editor.h"

#include "platform/host_platform.h"
#include "tests/support/sandbox.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace olv::config {
namespace {

namespace fs = std::filesystem;

const std::string kFile = "C:\\olvaxen\\exe\\estacao.ini";

std::string Utf16(const std::u16string& text) {
    return "\xFF\xFE" + text::Utf16LeBytes(text);
}

bool Writable(const fs::path& file) {
    return static_cast<bool>(std::ofstream(file, std::ios::app));
}

// A file nobody may write, root included (root passes over permission bits, so the file is
// made immutable too where the host allows it). Undone at the end of the test.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(fs::path file) : file_(std::move(file)) {
        fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (Writable(file_))
            immutable_ = std::system(("chattr +i '" + file_.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~ReadOnlyFile() {
        if (immutable_)
            (void)std::system(("chattr -i '" + file_.string() + "'").c_str());
        fs::permissions(file_, fs::perms::owner_all);
    }
    bool Holds() const { return !Writable(file_); }

private:
    fs::path file_;
    bool immutable_ = false;
};

class IniKeyEditorTest : public ::testing::Test {
protected:
    IniKeyEditorTest() : os(platform::MakeHostPlatform(drives.settings)), ini(os->Services().files, kFile) {
        fs::create_directories(drives.Host("C:\\olvaxen\\exe"));
    }

    test::TempDriveMap drives;
    std::unique_ptr<platform::HostPlatform> os;
    IniKeyEditor ini;
};

TEST_F(IniKeyEditorTest, CreatesAMissingFileInAnExistingFolder) {
    ASSERT_TRUE(ini.WriteString("servidor", "letra", "S:"));
    ASSERT_TRUE(ini.WriteString("NF-ELET", "DIR_SAFEWEB", "S:\\Olvaxen\\NF-e\\"));
    EXPECT_EQ(drives.ReadFile(kFile), "[servidor]\r\nletra=S:\r\n\r\n[NF-ELET]\r\nDIR_SAFEWEB=S:\\Olvaxen\\NF-e\\\r\n");
}

TEST_F(IniKeyEditorTest, FailsWithoutItsFolderOrOnAFolderOfItsName) {
    fs::remove_all(drives.Host("C:\\olvaxen\\exe"));
    EXPECT_FALSE(ini.WriteString("servidor", "letra", "S:"));
    EXPECT_FALSE(fs::exists(drives.Host(kFile)));
    fs::create_directories(drives.Host(kFile));
    EXPECT_FALSE(ini.WriteString("servidor", "letra", "S:"));
}

TEST_F(IniKeyEditorTest, WritesTheValueInWindows1252) {
    drives.WriteFile(kFile, "[servidor] \r\nnome=x\r\n** 0=VERS\xC3O\r\n");
    ASSERT_TRUE(ini.WriteString("servidor", "nome", "\\\\JOÃO-服\\c"));
    EXPECT_EQ(drives.ReadFile(kFile), "[servidor] \r\nnome=\\\\JO\xC3O-?\\c\r\n** 0=VERS\xC3O\r\n");
}

TEST_F(IniKeyEditorTest, FindsAccentedNamesOfAWindows1252FileInAnotherCase) {
    const std::string others = "** \x80\x81\x8D\x8F\x90\x9D\x9F\xFF\r\n";
    drives.WriteFile(kFile, "[Se\xE7\xE3o]\r\nop\xE7\xE3o=1\r\n" + others);
    ASSERT_TRUE(ini.WriteString("SEÇÃO", "OPÇÃO", "2"));
    EXPECT_EQ(drives.ReadFile(kFile), "[Se\xE7\xE3o]\r\nOP\xC7\xC3O=2\r\n" + others);
}

TEST_F(IniKeyEditorTest, KeepsAUtf8FileInUtf8) {
    drives.WriteFile(kFile, "\xEF\xBB\xBF[servidor]\nletra=C:\nnome=VERS\xC3\x83O\n");
    ASSERT_TRUE(ini.WriteString("servidor", "letra", "S:"));
    ASSERT_TRUE(ini.WriteString("servidor", "path_sis", "JOÃO"));
    EXPECT_EQ(drives.ReadFile(kFile), "\xEF\xBB\xBF[servidor]\nletra=S:\nnome=VERS\xC3\x83O\npath_sis=JO\xC3\x83O\n");
}

TEST_F(IniKeyEditorTest, KeepsAUtf16FileInUtf16) {
    drives.WriteFile(kFile, Utf16(u"[servidor]\r\nletra=C:\r\n** VERSÃO 😀\r\n"));
    ASSERT_TRUE(ini.WriteString("SERVIDOR", "letra", "S:"));
    ASSERT_TRUE(ini.WriteString("servidor", "nome", "JOÃO"));
    EXPECT_EQ(drives.ReadFile(kFile), Utf16(u"[servidor]\r\nletra=S:\r\n** VERSÃO 😀\r\nnome=JOÃO\r\n"));
}

TEST_F(IniKeyEditorTest, LeavesAReadOnlyFileAsItWas) {
    const std::string before = "[servidor]\r\nletra=C:\r\n";
    drives.WriteFile(kFile, before);
    const ReadOnlyFile locked(drives.Host(kFile));
    if (!locked.Holds())
        GTEST_SKIP() << "this host cannot make a file read-only for this user";
    EXPECT_FALSE(ini.WriteString("servidor", "letra", "S:"));
    EXPECT_EQ(drives.ReadFile(kFile), before);
}

} // namespace
} // namespace olv::config
