#include "install/shortcuts.h"
#include "install/steps.h"

#include "tests/support/install_support.h"
#include "tests/support/shell_link_reader.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

using Lines = std::vector<std::string>;

class ShortcutStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox_.drives.settings.supportChatUrl = "https://chat.olvaxen.com.br/atendimento?origem=instalador";
        sandbox_.Rebuild();
        for (const char* folder : {"C:\\OLVAXEN\\install", "C:\\OLVAXEN\\Imagens", "C:\\Users\\tecnico\\Desktop",
                                   "C:\\Users\\tecnico\\SendTo"})
            std::filesystem::create_directories(sandbox_.drives.Host(folder));
    }
    app::TForm1& Form() { return *sandbox_.form; }
    Lines Log() const { return sandbox_.LogLines(); }
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(sandbox_.drives.Host(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    test::FormSandbox sandbox_;
};

TEST_F(ShortcutStepsTest, SupportShortcutOpensTheChatPageWithTheSupportIcon) {
    sandbox_.drives.WriteFile("C:\\OLVAXEN\\Imagens\\apoio.ico", "icone");
    SupportShortcutStep(Form());

    // The icon was there: nothing is fetched, and the only line is the step's own.
    EXPECT_EQ(Lines{"Criei icone Chamar suporte."}, Log());
    const auto file = sandbox_.drives.Host("C:\\Users\\tecnico\\Desktop\\OLVAXEN Chamar Suporte.lnk");
    auto info = test::LnkInfo(file);
    EXPECT_EQ("https://chat.olvaxen.com.br/atendimento?origem=instalador", info["Environment variables location"]);
    EXPECT_EQ("OLVAXEN Chamar Suporte", info["Description"]);
    EXPECT_EQ("C:\\OLVAXEN\\imagens\\apoio.ico", info["Icon location"]);
    EXPECT_EQ(0u, info.count("Command line arguments"));
    const auto link = test::ParseShellLink(test::ReadHostFile(file));
    ASSERT_TRUE(link);
    EXPECT_EQ(0, link->iconIndex);
}

TEST_F(ShortcutStepsTest, SupportIconIsFetchedWhenMissing) {
    SupportShortcutStep(Form());
    const Lines log = Log();
    ASSERT_GE(log.size(), 2u); // the transfer's own report comes first
    EXPECT_EQ("Criei icone Chamar suporte.", log.back());
}

TEST_F(ShortcutStepsTest, SupportShortcutWithoutADesktopIsReported) {
    std::filesystem::remove(sandbox_.drives.Host("C:\\Users\\tecnico\\Desktop"));
    sandbox_.drives.WriteFile("C:\\OLVAXEN\\Imagens\\apoio.ico", "icone");
    SupportShortcutStep(Form());
    EXPECT_EQ(Lines{"*** Falha ao criar icone: https://chat.olvaxen.com.br/atendimento?origem=instalador  "
                    "C:\\Users\\tecnico\\Desktop C:\\Users\\tecnico\\Desktop\\OLVAXEN Chamar Suporte.lnk "
                    "O sistema não pode encontrar o caminho especificado."},
              Log());
}

struct Gates {
    bool general, financial, pointOfSale;
    Lines desktop;
};

class ProgramShortcutsTest : public ShortcutStepsTest, public ::testing::WithParamInterface<Gates> {};

TEST_P(ProgramShortcutsTest, EachDesktopShortcutFollowsItsCheckBox) {
    Form().CheckBox22.SetChecked(GetParam().general);
    Form().CheckBox24.SetChecked(GetParam().financial);
    Form().CheckBox25.SetChecked(GetParam().pointOfSale);
    ProgramShortcuts(Form());
    EXPECT_EQ(GetParam().desktop, Names("C:\\Users\\tecnico\\Desktop"));
    EXPECT_EQ(Lines{"Enviar para Olvaxen.LNK"}, Names("C:\\Users\\tecnico\\SendTo"));
    EXPECT_TRUE(Log().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ProgramShortcutsTest,
    ::testing::Values(Gates{true, true, true, {"Frente de Caixa.LNK", "Olvaxen Financeiro.LNK", "Olvaxen Geral.LNK"}},
                      Gates{false, false, false, {}}, Gates{true, false, false, {"Olvaxen Geral.LNK"}},
                      Gates{false, true, true, {"Frente de Caixa.LNK", "Olvaxen Financeiro.LNK"}}));

TEST_F(ShortcutStepsTest, ProgramShortcutsPointIntoTheInstallRoot) {
    Form().Edit1.SetText("S:\\");
    ProgramShortcuts(Form());
    const struct {
        const char* link;
        const char* target;
    } expected[] = {{"C:\\Users\\tecnico\\SendTo\\Enviar para Olvaxen.LNK", "S:\\olvaxen\\exe\\enviarolvaxen.exe"},
                    {"C:\\Users\\tecnico\\Desktop\\Olvaxen Geral.LNK", "S:\\olvaxen\\exe\\olvaxen.exe"},
                    {"C:\\Users\\tecnico\\Desktop\\Olvaxen Financeiro.LNK", "S:\\olvaxen\\exe\\finora.exe"},
                    {"C:\\Users\\tecnico\\Desktop\\Frente de Caixa.LNK", "S:\\olvaxen\\exe\\balcora.exe"}};
    for (const auto& e : expected) {
        auto info = test::LnkInfo(sandbox_.drives.Host(e.link));
        EXPECT_EQ(e.target, info["Local path"]) << e.link;
        EXPECT_EQ("S:\\olvaxen\\exe\\", info["Working directory"]) << e.link;
        EXPECT_EQ(0u, info.count("Relative path")) << "another drive: " << e.link;
    }
}

// Special folders named as a Brazilian Windows names them, with blanks and accents.
TEST_F(ShortcutStepsTest, DesktopNamedWithBlanksAndAccents) {
    const std::string user = "C:\\Users\\João Técnico\\";
    sandbox_.drives.settings.specialFolders[16] = user + "Área de Trabalho";
    sandbox_.drives.settings.specialFolders[9] = user + "Enviar para";
    std::filesystem::create_directories(sandbox_.drives.Host(user + "Área de Trabalho"));
    std::filesystem::create_directories(sandbox_.drives.Host(user + "Enviar para"));
    sandbox_.Rebuild();
    sandbox_.drives.WriteFile("C:\\OLVAXEN\\Imagens\\apoio.ico", "icone");
    SupportShortcutStep(Form());
    ProgramShortcuts(Form());

    EXPECT_EQ(Lines{"Criei icone Chamar suporte."}, Log());
    const auto desktop = sandbox_.drives.Host(user + "Área de Trabalho");
    auto info = test::LnkInfo(desktop / "Olvaxen Financeiro.LNK");
    EXPECT_EQ("C:\\olvaxen\\exe\\finora.exe", info["Local path"]);
    EXPECT_EQ("..\\..\\..\\olvaxen\\exe\\finora.exe", info["Relative path"]);
    EXPECT_TRUE(std::filesystem::exists(desktop / "OLVAXEN Chamar Suporte.lnk"));
    EXPECT_EQ("C:\\olvaxen\\exe\\enviarolvaxen.exe",
              test::LnkInfo(sandbox_.drives.Host(user + "Enviar para\\Enviar para Olvaxen.LNK"))["Local path"]);
}

} // namespace
} // namespace olv::install
