#include "platform/posix/files_posix.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::platform::posix {
namespace {

namespace fs = std::filesystem;

class PosixFilesTest : public ::testing::Test {
protected:
    PosixFilesTest() {
        drives.settings.shares["\\\\SERVIDOR\\C"] = (drives.Root() / "S").string();
        files = std::make_unique<PosixFiles>(drives.settings);
    }
    test::TempDriveMap drives;
    std::unique_ptr<PosixFiles> files;
};

TEST_F(PosixFilesTest, ResolvesEveryComponentWithoutRegardToCase) {
    drives.WriteFile("C:\\Olvaxen\\Exe\\Estação.ini", "x");
    EXPECT_TRUE(files->FileExists("c:\\OLVAXEN\\exe\\ESTAÇÃO.INI"));
    EXPECT_TRUE(files->DirectoryExists("C:/olvaxen/EXE/"));
    EXPECT_EQ(files->NativePath("C:\\OLVAXEN\\exe\\novo.txt"), (drives.Root() / "C/Olvaxen/Exe/novo.txt").string());
    EXPECT_FALSE(files->NativePath("Q:\\x").has_value());
    EXPECT_FALSE(files->FileExists("C:\\OLVAXEN\\exe"));
}

TEST_F(PosixFilesTest, FoldersAreCreatedOneLevelAtATime) {
    EXPECT_FALSE(files->CreateDirectory("C:\\a\\b"));
    EXPECT_TRUE(files->CreateDirectory("C:\\a"));
    EXPECT_TRUE(files->CreateDirectory("C:\\A\\b"));
    EXPECT_FALSE(files->CreateDirectory("C:\\a")); // exists
    EXPECT_TRUE(fs::is_directory(drives.Root() / "C/a/b"));
}

TEST_F(PosixFilesTest, MoveIsARenameOnOneDriveOnly) {
    drives.WriteFile("C:\\dtv\\x.txt", "x");
    drives.WriteFile("C:\\taken\\y.txt", "y");
    EXPECT_FALSE(files->Move("C:\\dtv", "S:\\dtv"));       // another drive
    EXPECT_FALSE(files->Move("C:\\dtv", "C:\\TAKEN"));     // target exists
    EXPECT_FALSE(files->Move("C:\\nothing", "C:\\other")); // no source
    EXPECT_TRUE(files->Move("C:\\DTV", "C:\\new"));
    EXPECT_EQ(drives.ReadFile("C:\\new\\x.txt"), "x");
}

TEST_F(PosixFilesTest, CopyRemoveAndDeleteKeepWindowsRules) {
    drives.WriteFile("C:\\a.txt", "a");
    drives.WriteFile("C:\\b.txt", "b");
    EXPECT_FALSE(files->Copy("C:\\a.txt", "C:\\B.TXT", true));
    EXPECT_EQ(drives.ReadFile("C:\\b.txt"), "b");
    EXPECT_TRUE(files->Copy("C:\\a.txt", "C:\\B.TXT", false));
    EXPECT_EQ(drives.ReadFile("C:\\b.txt"), "a");
    drives.WriteFile("C:\\full\\f.txt", "f");
    const Status notEmpty = files->RemoveDirectory("C:\\full");
    EXPECT_FALSE(notEmpty);
    EXPECT_EQ(notEmpty.message, "O diretório não está vazio.");
    EXPECT_FALSE(files->DeleteFile("C:\\full"));
    EXPECT_TRUE(files->DeleteFile("C:\\FULL\\F.TXT"));
    EXPECT_TRUE(files->RemoveDirectory("C:\\full"));
}

TEST_F(PosixFilesTest, NetworkPathsAndTheCurrentFolder) {
    EXPECT_TRUE(files->WriteFile("\\\\servidor\\c\\share.txt", "s"));
    EXPECT_EQ(drives.ReadFile("S:\\share.txt"), "s");
    EXPECT_FALSE(files->WriteFile("\\\\outro\\c\\x.txt", "x"));
    fs::create_directories(drives.Root() / "C/olvaxen/exe");
    EXPECT_TRUE(files->SetCurrentDirectory("C:\\olvaxen\\exe\\"));
    EXPECT_EQ(files->GetCurrentDirectory(), "C:\\olvaxen\\exe");
    EXPECT_TRUE(files->WriteFile("relativo.txt", "r"));
    EXPECT_EQ(drives.ReadFile("C:\\olvaxen\\exe\\relativo.txt"), "r");
    EXPECT_TRUE(files->SetCurrentDirectory(".."));
    EXPECT_EQ(files->GetCurrentDirectory(), "C:\\olvaxen");
    EXPECT_FALSE(files->SetCurrentDirectory("C:\\nao\\existe"));
}

} // namespace
} // namespace olv::platform::posix
