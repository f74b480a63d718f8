#include "install/folders.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

namespace fs = std::filesystem;

class FoldersTest : public ::testing::Test {
protected:
    bool IsDir(const std::string& path) const { return fs::is_directory(sandbox.drives.Host(path)); }
    test::FormSandbox sandbox;
    app::TForm1& form = *sandbox.form;
};

TEST_F(FoldersTest, CreatesTheWholeTreeAndMovesTheOlderLayout) {
    sandbox.drives.WriteFile("C:\\dtv\\dat\\fatcdemp.dat", "data");
    sandbox.drives.WriteFile("C:\\bat\\x.bat", "bat");
    CreateRootFolders(form);
    CreateFolderTree(form);
    for (const char* folder : {"C:\\OLVAXEN\\NF-e\\Xml\\Recebidos", "C:\\OLVAXEN\\Sicredi\\Retorno",
                               "C:\\OLVAXEN\\BB\\Remessa", "C:\\OLVAXEN\\RPT11", "C:\\OLVAXEN\\RPT",
                               "C:\\OLVAXEN\\Imagens", "C:\\OLVAXEN\\COPIAS", "C:\\OLVAXEN\\Mobile"})
        EXPECT_TRUE(IsDir(folder)) << folder;
    // "olvaxen" and "OLVAXEN" are one folder: the moves land in the folder made above.
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\dtv\\dat\\fatcdemp.dat"), "data");
    EXPECT_TRUE(IsDir("C:\\OLVAXEN\\bat"));
    EXPECT_FALSE(fs::exists(sandbox.drives.Host("C:\\dtv")));
    EXPECT_FALSE(fs::exists(sandbox.drives.Host("C:\\olvaxen")));
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{"Pastas criadas."});
}

TEST_F(FoldersTest, AnExistingTargetKeepsTheLegacyFolderInPlace) {
    sandbox.drives.WriteFile("C:\\dtv\\old.txt", "old");
    sandbox.drives.WriteFile("C:\\OLVAXEN\\dtv\\new.txt", "new");
    CreateFolderTree(form);
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\dtv\\old.txt"), "old");
    EXPECT_FALSE(fs::exists(sandbox.drives.Host("C:\\OLVAXEN\\dtv\\old.txt")));
}

TEST_F(FoldersTest, ARootOnAnotherDriveMovesNothingFromC) {
    sandbox.drives.WriteFile("C:\\dtf\\a.txt", "a");
    form.Edit1.SetText("S:\\");
    CreateRootFolders(form);
    CreateFolderTree(form);
    EXPECT_TRUE(IsDir("S:\\OLVAXEN\\NF-e\\Pdf"));
    EXPECT_TRUE(IsDir("C:\\dtf"));
    EXPECT_FALSE(fs::exists(sandbox.drives.Host("S:\\OLVAXEN\\dtf")));
}

TEST_F(FoldersTest, ASecondRunCreatesNothingNewAndStillReports) {
    CreateRootFolders(form);
    CreateFolderTree(form);
    CreateFolderTree(form);
    EXPECT_EQ(sandbox.LogLines(), (std::vector<std::string>{"Pastas criadas.", "Pastas criadas."}));
}

TEST_F(FoldersTest, ExistingFoldersOfAnotherSpellingAreUsed) {
    fs::create_directories(sandbox.drives.Host("C:\\olvaxen\\EXE"));
    CreateRootFolders(form);
    EXPECT_FALSE(fs::exists(sandbox.drives.Host("C:\\OLVAXEN")));
    EXPECT_FALSE(fs::exists(sandbox.drives.Host("C:\\olvaxen\\exe")));
    EXPECT_TRUE(IsDir("C:\\olvaxen\\install"));
}

TEST_F(FoldersTest, ARootWithoutItsBackslashIsTakenAsTheDrive) {
    form.Edit1.SetText("S:");
    CreateRootFolders(form);
    EXPECT_TRUE(IsDir("S:\\OLVAXEN\\tmp"));
}

// A folder that cannot be created is named once, the folders under it not at all, and the
// success line is left out.
TEST_F(FoldersTest, FoldersThatCannotBeCreatedAreNamedAndNotReportedAsCreated) {
    struct Case {
        std::string root;
        std::string blocker; // a file where a folder should go
        std::string line;    // the line's start
    };
    for (const Case& c : {
             Case{"Q:\\", "", "*** Não Criei pasta Q:\\OLVAXEN: "},
             Case{"C:\\", "C:\\OLVAXEN\\NF-e", "*** Não Criei pasta C:\\OLVAXEN\\NF-e: "},
         }) {
        test::FormSandbox sandbox;
        if (!c.blocker.empty())
            sandbox.drives.WriteFile(c.blocker, "");
        sandbox.form->Edit1.SetText(c.root);
        CreateRootFolders(*sandbox.form);
        CreateFolderTree(*sandbox.form);
        const auto lines = sandbox.LogLines();
        ASSERT_EQ(1u, lines.size()) << c.root << c.blocker << testing::PrintToString(lines);
        EXPECT_EQ(0u, lines[0].rfind(c.line, 0)) << lines[0];
        EXPECT_GT(lines[0].size(), c.line.size()) << "the reason is given";
    }
}

} // namespace
} // namespace olv::install
