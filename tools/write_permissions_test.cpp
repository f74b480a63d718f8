#include "tools/write_permissions.h"

#include "tests/support/sandbox.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

namespace olv::tools {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// "Permissões" at a fixed millisecond, so that the test files' names are known.
class PermissoesTest : public ::testing::Test {
protected:
    PermissoesTest() {
        clock_.now.millisecond = 482;
        sandbox_.UseClock(clock_);
    }
    void MakeFolders(const std::vector<std::string>& folders) const {
        for (const auto& folder : folders)
            fs::create_directories(sandbox_.drives.Host(folder));
    }
    Lines Press() {
        sandbox_.form->BitBtn13.Click();
        return sandbox_.LogLines();
    }

    test::TestClock clock_;
    test::FormSandbox sandbox_;
};

TEST_F(PermissoesTest, FourWritableFoldersGetATestFileEach) {
    MakeFolders({"S:\\olvaxen\\exe", "S:\\olvaxen\\dat", "S:\\olvaxen\\connx"});
    EXPECT_EQ((Lines{
                  "Consegui gravar : S:\\olvaxen\\permis482.txt Permissões=Ok ",
                  "Consegui gravar : S:\\olvaxen\\exe\\permis482.txt Permissões=Ok ",
                  "Consegui gravar : S:\\olvaxen\\dat\\permis482.txt Permissões=Ok ",
                  "Consegui gravar : S:\\olvaxen\\connx\\permis482.txt Permissões=Ok ",
              }),
              Press());
    for (const char* folder : {"S:\\olvaxen\\", "S:\\olvaxen\\exe\\", "S:\\olvaxen\\dat\\", "S:\\olvaxen\\connx\\"}) {
        const std::string path = std::string(folder) + "permis482.txt";
        EXPECT_EQ("Teste de permissao gravar em " + path, sandbox_.drives.ReadFile(path)); // no line end
    }
}

TEST_F(PermissoesTest, AnUnwritableAndAMissingFolderFailAloneAndTheOthersAreTried) {
    MakeFolders({"S:\\olvaxen\\exe"});
    // A folder nobody may create files in, not even the administrator: the kernel's own.
    fs::create_directory_symlink("/sys", sandbox_.drives.Host("S:\\olvaxen\\dat"));
    sandbox_.drives.WriteFile("S:\\olvaxen\\exe\\permis482.txt", "an older test file, longer than the new one");
    const Lines log = Press();
    ASSERT_EQ(4u, log.size());
    EXPECT_EQ("Consegui gravar : S:\\olvaxen\\permis482.txt Permissões=Ok ", log[0]);
    EXPECT_EQ("Consegui gravar : S:\\olvaxen\\exe\\permis482.txt Permissões=Ok ", log[1]);
    EXPECT_EQ(0u, log[2].rfind("*** Não consegui gravar : S:\\olvaxen\\dat\\permis482.txt Permissões? ", 0)) << log[2];
    EXPECT_GT(log[2].size(),
              std::string("*** Não consegui gravar : S:\\olvaxen\\dat\\permis482.txt Permissões? ").size());
    EXPECT_EQ("*** Não consegui gravar : S:\\olvaxen\\connx\\permis482.txt Permissões? O sistema não pode encontrar o "
              "caminho especificado.",
              log[3]);
    EXPECT_EQ("Teste de permissao gravar em S:\\olvaxen\\exe\\permis482.txt",
              sandbox_.drives.ReadFile("S:\\olvaxen\\exe\\permis482.txt")); // emptied first
}

TEST_F(PermissoesTest, WithoutTheErpFolderOnTheLetterNothingIsTestedAndThatIsSaid) {
    EXPECT_EQ((Lines{"*** Não encontrei S:\\olvaxen: nenhuma permissão testada."}), Press());
    MakeFolders({"S:\\olvaxen"});
    sandbox_.form->Edit4.SetText("T:"); // no such drive
    EXPECT_EQ((Lines{"*** Não encontrei S:\\olvaxen: nenhuma permissão testada.",
                     "*** Não encontrei T:\\olvaxen: nenhuma permissão testada."}),
              Press());
    EXPECT_TRUE(fs::is_empty(sandbox_.drives.Host("S:\\olvaxen")));
}

TEST_F(PermissoesTest, TheLetterOfTheWindowIsTheOneTested) {
    MakeFolders({"C:\\olvaxen\\exe", "C:\\olvaxen\\dat", "C:\\olvaxen\\connx"});
    sandbox_.form->Edit4.SetText("C:");
    EXPECT_EQ(4u, Press().size());
    EXPECT_TRUE(fs::exists(sandbox_.drives.Host("C:\\olvaxen\\connx\\permis482.txt")));
}

} // namespace
} // namespace olv::tools
