// The Windows files backend on real folders of a temporary folder.
#include "platform/win32/files_win32.h"
#include "tests/windows/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olv::platform::win32 {
namespace {

using test::Slurp;
using test::Spill;

class Win32FilesTest : public ::testing::Test {
protected:
    std::vector<std::string> Names(const std::string& folder) {
        auto names = files.List(folder);
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder temp;
    Win32Files files;
};

TEST_F(Win32FilesTest, CreatesOneLevelAndTellsWhatIsInTheWay) {
    struct Case {
        std::string path;
        ErrorKind kind;
    };
    Spill(temp / "arquivo", "x");
    ASSERT_TRUE(files.CreateDirectory(temp / "existe"));
    const Case cases[] = {
        {temp / "nova", ErrorKind::None},
        {temp / "falta\\nova", ErrorKind::NotFound},
        {temp / "existe", ErrorKind::Exists},
        {temp / "arquivo", ErrorKind::Other},
    };
    for (const Case& c : cases) {
        const Status status = files.CreateDirectory(c.path);
        EXPECT_EQ(status.kind, c.kind) << c.path << ": " << status.message;
    }
    EXPECT_TRUE(files.DirectoryExists(temp / "NOVA"));
    EXPECT_FALSE(files.FileExists(temp / "nova"));
    EXPECT_TRUE(files.FileExists(temp / "ARQUIVO"));
}

TEST_F(Win32FilesTest, MoveIsARenameThatNeverReplaces) {
    ASSERT_TRUE(files.CreateDirectory(temp / "dtf"));
    Spill(temp / "dtf\\a.dat", "dados");
    Spill(temp / "outro", "fica");
    ASSERT_TRUE(files.Move(temp / "dtf", temp / "olvaxen_dtf"));
    EXPECT_EQ(Slurp(temp / "olvaxen_dtf\\a.dat"), "dados");
    const Status taken = files.Move(temp / "olvaxen_dtf\\a.dat", temp / "outro");
    EXPECT_EQ(taken.kind, ErrorKind::Exists) << taken.message;
    EXPECT_EQ(Slurp(temp / "outro"), "fica");
    EXPECT_EQ(files.Move(temp / "falta", temp / "x").kind, ErrorKind::NotFound);
}

TEST_F(Win32FilesTest, CopyKeepsOrReplacesTheTargetAndLeavesNoTemporaryFile) {
    Spill(temp / "origem.ini", "novo");
    Spill(temp / "destino.ini", "antigo");
    const Status kept = files.Copy(temp / "origem.ini", temp / "destino.ini", true);
    EXPECT_EQ(kept.kind, ErrorKind::Exists) << kept.message;
    EXPECT_EQ(Slurp(temp / "destino.ini"), "antigo");
    ASSERT_TRUE(files.Copy(temp / "origem.ini", temp / "destino.ini", false));
    EXPECT_EQ(Slurp(temp / "destino.ini"), "novo");
    ASSERT_TRUE(files.Copy(temp / "origem.ini", temp / "copia.ini", true));
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"copia.ini", "destino.ini", "origem.ini"}));
    EXPECT_EQ(files.Copy(temp / "falta.ini", temp / "x.ini", false).kind, ErrorKind::NotFound);
}

TEST_F(Win32FilesTest, WriteReplacesThroughAFileBesideAndReadsBack) {
    ASSERT_TRUE(files.WriteFile(temp / "config.ini", "[GERAL]\r\n"));
    ASSERT_TRUE(files.WriteFile(temp / "config.ini", "[NOVO]\r\n"));
    const auto read = files.ReadFile(temp / "config.ini");
    ASSERT_TRUE(read) << read.Message();
    EXPECT_EQ(*read, "[NOVO]\r\n");
    EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"config.ini"});
    EXPECT_EQ(files.WriteFile(temp / "falta\\config.ini", "x").kind, ErrorKind::NotFound);
    EXPECT_EQ(files.ReadFile(temp / "falta.ini").Kind(), ErrorKind::NotFound);
}

TEST_F(Win32FilesTest, NamesBeyondAsciiKeepTheirLetters) {
    const std::string name = "Ação Única.txt";
    ASSERT_TRUE(files.WriteFile(temp / name, "ç"));
    EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{name});
    EXPECT_TRUE(files.FileExists(temp / "AÇÃO ÚNICA.TXT"));
}

TEST_F(Win32FilesTest, RemovesEmptyFoldersAndFilesOnly) {
    ASSERT_TRUE(files.CreateDirectory(temp / "cheia"));
    Spill(temp / "cheia\\x", "x");
    EXPECT_FALSE(files.RemoveDirectory(temp / "cheia"));
    EXPECT_EQ(files.DeleteFile(temp / "cheia").kind, ErrorKind::Denied);
    ASSERT_TRUE(files.DeleteFile(temp / "cheia\\x"));
    ASSERT_TRUE(files.RemoveDirectory(temp / "cheia"));
    EXPECT_FALSE(files.DirectoryExists(temp / "cheia"));
}

TEST_F(Win32FilesTest, FoldersFoundFromTheirParentAndTheFreeSpaceOfTheirDisk) {
    const auto made = files.NativeFolder(temp.Path(), "Schemas");
    ASSERT_TRUE(made) << made.Message();
    EXPECT_EQ(*made, temp / "Schemas");
    const auto again = files.NativeFolder(temp.Path(), "Schemas");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *made);
    Spill(temp / "arquivo", "x");
    EXPECT_EQ(files.NativeFolder(temp.Path(), "arquivo").Kind(), ErrorKind::Other);
    for (const char* escape : {"..", "a\\b", ""})
        EXPECT_FALSE(files.NativeFolder(temp.Path(), escape)) << escape;
    auto listed = files.ListNative(temp.Path());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, Names(temp.Path()));
    const auto free = files.FreeSpace(temp / "ainda\\nao\\existe");
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0u);
}

TEST_F(Win32FilesTest, CurrentFolderAndRelativePaths) {
    const std::string before = files.GetCurrentDirectory();
    ASSERT_TRUE(files.CreateDirectory(temp / "exe"));
    ASSERT_TRUE(files.SetCurrentDirectory(temp / "exe"));
    EXPECT_EQ(files.GetCurrentDirectory(), temp / "exe");
    EXPECT_EQ(files.NativePath("estacao.ini"), temp / "exe\\estacao.ini");
    EXPECT_EQ(files.SetCurrentDirectory(temp / "falta").kind, ErrorKind::NotFound);
    ASSERT_TRUE(files.SetCurrentDirectory(before));
}

} // namespace
} // namespace olv::platform::win32
