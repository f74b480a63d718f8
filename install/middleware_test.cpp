// Middleware steps against a server that does not answer.
#include "install/steps.h"

#include "tests/support/install_support.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

using Lines = std::vector<std::string>;
using test::ContainsInOrder;

class MiddlewareTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"C:\\OLVAXEN\\install", "C:\\OLVAXEN\\exe", "C:\\OLVAXEN\\tmp"})
            std::filesystem::create_directories(sandbox_.drives.Host(folder));
    }
    app::TForm1& Form() { return *sandbox_.form; }
    Lines Log() const { return sandbox_.LogLines(); }
    bool Exists(const std::string& windowsPath) const {
        return std::filesystem::exists(sandbox_.drives.Host(windowsPath));
    }
    test::FormSandbox sandbox_;
};

TEST_F(MiddlewareTest, ClientPackageThatCannotBeFetchedAbortsTheRun) {
    EXPECT_FALSE(MiddlewareDownloadStep(Form()));
    EXPECT_EQ("*** Download cnxsetup.zip Não Concluído. Não encontrou e não conseguiu baixar, então abort.",
              Log().back());
}

TEST_F(MiddlewareTest, NoPackageAndNoSetupProgramAborts) {
    EXPECT_FALSE(MiddlewareSetupStep(Form()));
    EXPECT_EQ((Lines{"*** cnxsetup Não encontrado: C:\\olvaxen\\install\\cnxsetup.zip",
                     "*** Não encontrado: C:\\olvaxen\\install\\cnxsetup\\setup.exe - Abortado"}),
              Log());
}

TEST_F(MiddlewareTest, SetupIsStartedSilentlyInItsOwnFolder) {
    // A setup left extracted by an earlier run, without its package: it is started all the same.
    const auto record = sandbox_.drives.Root() / "setup.txt";
    test::WriteScript(sandbox_.drives, "C:\\OLVAXEN\\install\\cnxsetup\\setup.exe",
                      "{ pwd; printf '%s\\n' \"$@\"; } > '" + record.string() + ".tmp'\nmv '" + record.string() +
                          ".tmp' '" + record.string() + "'");

    EXPECT_TRUE(MiddlewareSetupStep(Form()));
    ASSERT_TRUE(test::WaitForFile(record, 3));
    EXPECT_EQ(sandbox_.drives.Host("C:\\OLVAXEN\\install\\cnxsetup").string() + "\n-s\n" +
                  "-f1C:\\olvaxen\\install\\cnxsetup\\setup.iss\n",
              test::ReadHostFile(record));
    EXPECT_EQ((Lines{"*** cnxsetup Não encontrado: C:\\olvaxen\\install\\cnxsetup.zip"}), Log());
}

TEST_F(MiddlewareTest, SetupThatCannotRunDoesNotAbort) {
    sandbox_.drives.WriteFile("C:\\OLVAXEN\\install\\cnxsetup\\setup.exe", "not a program");
    EXPECT_TRUE(MiddlewareSetupStep(Form()));
}

struct FolderCase {
    const char* title;
    std::string root;
    Lines before; // folders (ending in \) and files on the disk before the step
    Lines lines;
    Lines after; // paths that exist afterwards
    Lines gone;  // paths that no longer exist
};

class MiddlewareFoldersTest : public MiddlewareTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(MiddlewareFoldersTest, MovesTheOlderFoldersIntoTheInstallation) {
    const FolderCase& c = GetParam();
    for (const auto& path : c.before) {
        if (path.back() == '\\')
            std::filesystem::create_directories(sandbox_.drives.Host(path));
        else
            sandbox_.drives.WriteFile(path, "x");
    }
    Form().Edit1.SetText(c.root);
    MiddlewareFoldersStep(Form());
    EXPECT_EQ(c.lines, Log());
    for (const auto& path : c.after)
        EXPECT_TRUE(Exists(path)) << path;
    for (const auto& path : c.gone)
        EXPECT_FALSE(Exists(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MiddlewareFoldersTest,
    ::testing::Values(
        FolderCase{"NothingToMove", "C:\\", {}, {}, {"C:\\OLVAXEN\\CONNX"}, {"C:\\OLVAXEN\\connxold"}},
        FolderCase{
            "BothFolders",
            "C:\\",
            {"c:\\CONNX32\\bin\\connx.dll", "c:\\connx\\velho.cdd"},
            {"Movi pasta c:\\CONNX32 para C:\\olvaxen\\CONNX32", "Movi pasta c:\\connx para C:\\olvaxen\\connxold"},
            {"C:\\OLVAXEN\\CONNX32\\bin\\connx.dll", "C:\\OLVAXEN\\connxold\\velho.cdd", "C:\\OLVAXEN\\CONNX"},
            {"C:\\CONNX32", "C:\\connx"}},
        FolderCase{"EmptyFolderIsRemoved",
                   "C:\\",
                   {"c:\\connx\\"},
                   {"Removi antigo c:\\connx "},
                   {},
                   {"C:\\connx", "C:\\OLVAXEN\\connxold"}},
        FolderCase{
            "KeptFolderAlreadyThere",
            "C:\\",
            {"c:\\connx\\novo.cdd", "C:\\OLVAXEN\\connxold\\velho.cdd", "C:\\OLVAXEN\\CONNX32\\", "c:\\CONNX32\\"},
            {},
            {"C:\\connx\\novo.cdd", "C:\\CONNX32"},
            {}},
        FolderCase{"RootOnAnotherDrive",
                   "S:\\",
                   {"c:\\CONNX32\\a.txt", "c:\\connx\\b.txt", "S:\\OLVAXEN\\"},
                   {},
                   {"C:\\CONNX32\\a.txt", "C:\\connx\\b.txt", "S:\\OLVAXEN\\CONNX"},
                   {"S:\\OLVAXEN\\CONNX32", "S:\\OLVAXEN\\connxold"}},
        FolderCase{"EmptyFolderIsRemovedWhateverTheRoot",
                   "S:\\",
                   {"c:\\connx\\", "S:\\OLVAXEN\\"},
                   {"Removi antigo c:\\connx "},
                   {},
                   {"C:\\connx"}},
        FolderCase{
            "MiddlewareFolderCannotBeMade", "S:\\", {}, {"*** Não Criei S:\\olvaxen\\CONNX"}, {}, {"S:\\OLVAXEN"}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(MiddlewareTest, DictionaryGeneratorThatCannotBeFetched) {
    DictionaryGeneratorStep(Form());
    EXPECT_TRUE(ContainsInOrder(Log(), {"*** FALHA NO DOWNLOAD \\olvaxen\\install\\cddgen.zip",
                                        "*** Não Criei C:\\olvaxen\\connx\\UTILS\\connxcdd32.exe"}));
}

TEST_F(MiddlewareTest, DictionaryGeneratorLeftByAnEarlierRunCounts) {
    sandbox_.drives.WriteFile("C:\\OLVAXEN\\CONNX\\utils\\ConnxCdd32.exe", "x");
    DictionaryGeneratorStep(Form());
    EXPECT_TRUE(test::LinesStartingWith(Log(), "*** Não Criei").empty());
}

} // namespace
} // namespace olv::install
