#include "tools/maintenance_tools.h"

#include "tests/support/recording_tools.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::tools {
namespace {

using Lines = std::vector<std::string>;

const std::vector<std::string> kTools = {"regedit.exe", "odbcad32.exe", "notepad.exe",
                                         "useraccountcontrolsettings.exe"};

class MaintenanceButtonsTest : public ::testing::Test {
protected:
    MaintenanceButtonsTest() : tools_(sandbox_.drives, kTools) { sandbox_.Rebuild(); }
    app::TForm1& Form() { return *sandbox_.form; }
    Lines Log() const { return sandbox_.LogLines(); }
    std::string Host(const std::string& windowsPath) const { return sandbox_.drives.Host(windowsPath).string(); }

    test::FormSandbox sandbox_;
    test::RecordingTools tools_;
};

TEST_F(MaintenanceButtonsTest, EachButtonStartsItsProgramWithItsArguments) {
    sandbox_.drives.WriteFile("C:\\OLVAXEN\\exe\\estacao.ini", "[x]");
    sandbox_.drives.WriteFile("C:\\OLVAXEN\\config.ini", "[x]");
    tools_.InstallProgram("C:\\OLVAXEN\\exe\\dbexplor.exe", "dbexplor");
    for (model::Button* button :
         {&Form().BitBtn7, &Form().BitBtn8, &Form().BitBtn9, &Form().BitBtn10, &Form().BitBtn11, &Form().Button1})
        button->Click();
    EXPECT_EQ((Lines{"Abrir C:\\olvaxen\\exe\\estacao.ini", "Abrir C:\\olvaxen\\config.ini"}), Log());
    EXPECT_EQ((Lines{
                  "dbexplor|",
                  "notepad|" + Host("C:\\OLVAXEN\\config.ini") + "|",
                  "notepad|" + Host("C:\\OLVAXEN\\exe\\estacao.ini") + "|",
                  "odbcad32|",
                  "regedit|",
                  "useraccountcontrolsettings|",
              }),
              tools_.Starts(6));
}

TEST_F(MaintenanceButtonsTest, MissingFilesAreReportedAndNothingStarts) {
    Form().BitBtn7.Click();
    Form().BitBtn10.Click();
    Form().BitBtn11.Click();
    EXPECT_EQ((Lines{
                  "Não encontrado: C:\\olvaxen\\exe\\dbexplor.exe",
                  "Abrir C:\\olvaxen\\exe\\estacao.ini",
                  "*** Não encontrado: C:\\olvaxen\\exe\\estacao.ini",
                  "Abrir C:\\olvaxen\\config.ini",
                  "*** Não encontrado: C:\\olvaxen\\config.ini",
              }),
              Log());
}

// A path typed in the window reaches the program as one argument, blanks and quotes included.
TEST_F(MaintenanceButtonsTest, AnInstallRootWithBlanksAndQuotesIsOneArgument) {
    const std::string root = "C:\\Pasta \"Olvaxen\" 2\\";
    sandbox_.drives.WriteFile(root + "olvaxen\\config.ini", "[x]");
    Form().Edit1.SetText(root);
    Form().BitBtn11.Click();
    EXPECT_EQ((Lines{"notepad|" + Host(root + "olvaxen\\config.ini") + "|"}), tools_.Starts(1));
}

TEST_F(MaintenanceButtonsTest, ToolsWithoutAnEquivalentOrThatCannotStartSaySoOnce) {
    auto& tools = sandbox_.drives.settings.tools;
    tools["REGEDIT.EXE"] = "";
    tools.erase("ODBCAD32.EXE");
    tools["USERACCOUNTCONTROLSETTINGS.EXE"] = "/nao/existe/uac";
    sandbox_.Rebuild();
    tools_.InstallProgram("C:\\OLVAXEN\\exe\\dbexplor.exe", "dbexplor");
    std::filesystem::permissions(Host("C:\\OLVAXEN\\exe\\dbexplor.exe"), std::filesystem::perms::owner_read);
    for (model::Button* button : {&Form().BitBtn8, &Form().BitBtn9, &Form().Button1, &Form().BitBtn7})
        button->Click();
    EXPECT_EQ((Lines{
                  "regedit.exe não tem equivalente neste computador.",
                  "odbcad32.exe não tem equivalente neste computador.",
                  "*** Não consegui executar useraccountcontrolsettings.exe: O sistema não pode encontrar o caminho "
                  "especificado.",
                  "*** Não consegui executar C:\\olvaxen\\exe\\dbexplor.exe: Acesso negado.",
              }),
              Log());
}

TEST_F(MaintenanceButtonsTest, CheckListShownHiddenAndShownAgainKeepsItsTicks) {
    auto& list = Form().CheckListBox1;
    EXPECT_FALSE(list.Visible());
    ASSERT_EQ(31u, list.items.size());
    EXPECT_EQ("- Testar \"Enviar para Olvaxen\"", list.items[14]);
    EXPECT_EQ("- Para testar sem impressora fiscal:  ", list.items[29]);
    Form().BitBtn4.Click();
    EXPECT_TRUE(list.Visible());
    list.checked[3] = true;
    Form().BitBtn4.Click();
    EXPECT_FALSE(list.Visible());
    Form().BitBtn4.Click();
    EXPECT_TRUE(list.Visible());
    EXPECT_TRUE(list.checked[3]);
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace olv::tools
