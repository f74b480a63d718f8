#include "tools/shortcut.h"

#include "tests/support/sandbox.h"
#include "tests/support/shell_link_reader.h"

#include <gtest/gtest.h>

namespace olv::tools {
namespace {

class CriaShortCutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(sandbox_.drives.Host("C:\\Users\\tecnico\\Desktop"));
        std::filesystem::create_directories(sandbox_.drives.Host("C:\\Users\\tecnico\\SendTo"));
    }
    app::TForm1& Form() { return *sandbox_.form; }
    std::map<std::string, std::string> Read(const std::string& windowsPath) {
        const auto file = sandbox_.drives.Host(windowsPath);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << windowsPath;
        return test::LnkInfo(file);
    }
    test::FormSandbox sandbox_;
};

TEST_F(CriaShortCutTest, SendToShortcutStartsTheProgramInItsFolder) {
    CriaShortCut(Form(), "Enviar para Olvaxen", "C:\\olvaxen\\exe\\enviarolvaxen.exe", "", kSendTo);

    auto info = Read("C:\\Users\\tecnico\\SendTo\\Enviar para Olvaxen.LNK");
    EXPECT_EQ("C:\\olvaxen\\exe\\enviarolvaxen.exe", info["Local path"]);
    EXPECT_EQ("C:\\olvaxen\\exe\\", info["Working directory"]);
    EXPECT_EQ(0u, info.count("Command line arguments"));
    EXPECT_EQ("..\\..\\..\\olvaxen\\exe\\enviarolvaxen.exe", info["Relative path"]);
    EXPECT_TRUE(sandbox_.LogLines().empty()); // nothing is logged on success
}

TEST_F(CriaShortCutTest, NamesWithBlanksAndAccentsAndArguments) {
    CriaShortCut(Form(), "Emissão de Nota Fiscal", "C:\\Olvaxen Gestão\\exe\\Ação.exe", "-empresa 1 \"São Paulo\"",
                 kDesktop);

    auto info = Read("C:\\Users\\tecnico\\Desktop\\Emissão de Nota Fiscal.LNK");
    EXPECT_EQ("C:\\Olvaxen Gestão\\exe\\Ação.exe", info["Local path"]);
    EXPECT_EQ("C:\\Olvaxen Gestão\\exe\\", info["Working directory"]);
    EXPECT_EQ("-empresa 1 \"São Paulo\"", info["Command line arguments"]);
}

TEST_F(CriaShortCutTest, ReplacesAShortcutOfTheSameName) {
    // Spelled differently: the folder's names compare without regard to letter case.
    sandbox_.drives.WriteFile("C:\\Users\\tecnico\\Desktop\\OLVAXEN GERAL.lnk", "antigo");
    CriaShortCut(Form(), "Olvaxen Geral", "C:\\olvaxen\\exe\\olvaxen.exe", "", kDesktop);

    const auto desktop = sandbox_.drives.Host("C:\\Users\\tecnico\\Desktop");
    ASSERT_EQ(1, std::distance(std::filesystem::directory_iterator(desktop), {}));
    const auto link = test::ParseShellLink(sandbox_.drives.ReadFile("C:\\Users\\tecnico\\Desktop\\OLVAXEN GERAL.lnk"));
    ASSERT_TRUE(link);
    EXPECT_EQ("C:\\olvaxen\\exe\\olvaxen.exe", link->localBasePathUnicode);
}

TEST_F(CriaShortCutTest, MissingTargetIsAccepted) {
    CriaShortCut(Form(), "Frente de Caixa", "C:\\olvaxen\\exe\\balcora.exe", "", kDesktop);
    EXPECT_EQ("C:\\olvaxen\\exe\\balcora.exe", Read("C:\\Users\\tecnico\\Desktop\\Frente de Caixa.LNK")["Local path"]);
}

TEST_F(CriaShortCutTest, FolderThatCannotTakeTheLinkIsReported) {
    std::filesystem::remove(sandbox_.drives.Host("C:\\Users\\tecnico\\Desktop"));
    CriaShortCut(Form(), "Olvaxen Financeiro", "C:\\olvaxen\\exe\\finora.exe", "", kDesktop);
    EXPECT_EQ(
        std::vector<std::string>{"*** Falha ao criar icone: C:\\olvaxen\\exe\\finora.exe  "
                                 "C:\\Users\\tecnico\\Desktop C:\\Users\\tecnico\\Desktop\\Olvaxen Financeiro.LNK "
                                 "O sistema não pode encontrar o caminho especificado."},
        sandbox_.LogLines());
}

TEST_F(CriaShortCutTest, UnknownSpecialFolderWritesNothing) {
    CriaShortCut(Form(), "Olvaxen Geral", "C:\\olvaxen\\exe\\olvaxen.exe", "-x", 5);
    EXPECT_EQ(
        std::vector<std::string>{"*** Falha ao criar icone: C:\\olvaxen\\exe\\olvaxen.exe -x  \\Olvaxen Geral.LNK "
                                 "O sistema não pode encontrar o caminho especificado."},
        sandbox_.LogLines());
    EXPECT_FALSE(std::filesystem::exists(sandbox_.drives.Host("C:\\Olvaxen Geral.LNK")));
}

} // namespace
} // namespace olv::tools
