#include "install/folders.h"
#include "install/installation_run.h"
#include "install/shortcuts.h"

#include "tests/support/sandbox.h"
#include "tests/support/step_view.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace olv::install {
namespace {

namespace fs = std::filesystem;

// Every gate of the step table reads a box or choice the window has, by its caption.
TEST(StepViewTest, EveryGateOfTheRunNamesAControlOfTheWindow) {
    test::FormSandbox sandbox;
    for (const Step& step : StepTable())
        EXPECT_NO_THROW(step.gate(*sandbox.form)) << "passo " << step.number;
}

TEST(StepViewTest, ACaptionTheWindowDoesNotHaveIsAFaultOfTheProgram) {
    test::FormSandbox sandbox;
    model::InstallView& view = *sandbox.form;
    EXPECT_THROW(view.Option("Criar pastas"), std::logic_error); // captions are exact
    EXPECT_THROW(view.Chosen("Servidores"), std::logic_error);
    EXPECT_THROW(view.Press("Instalar tudo"), std::logic_error);
    EXPECT_TRUE(view.Option("Sistema Geral")); // a shortcut box, by the label beside it
    sandbox.form->CheckBox24.SetChecked(false);
    EXPECT_FALSE(view.Option("Financeiro"));
    sandbox.form->RadioGroup2.SetItemIndex(1);
    EXPECT_TRUE(view.Chosen("Estação"));
    EXPECT_FALSE(view.Chosen("Servidor"));
}

// The steps need no window: the fields, options and gauges of a view of their own.
TEST(StepViewTest, StepsRunWithoutAWindow) {
    test::StepSandbox sandbox;
    auto& view = *sandbox.view;
    view.root = "S:\\";
    view.options["Financeiro"] = false;
    for (const char* folder : {"S:\\OLVAXEN\\exe", "C:\\Users\\tecnico\\Desktop", "C:\\Users\\tecnico\\SendTo"})
        fs::create_directories(sandbox.drives.Host(folder));

    CreateRootFolders(view);
    CreateFolderTree(view);
    ProgramShortcuts(view);

    EXPECT_TRUE(fs::is_directory(sandbox.drives.Host("S:\\OLVAXEN\\NF-e\\Pdf")));
    EXPECT_FALSE(fs::exists(sandbox.drives.Host("C:\\OLVAXEN")));
    EXPECT_TRUE(fs::exists(sandbox.drives.Host("C:\\Users\\tecnico\\Desktop\\Olvaxen Geral.LNK")));
    EXPECT_FALSE(fs::exists(sandbox.drives.Host("C:\\Users\\tecnico\\Desktop\\Olvaxen Financeiro.LNK")));
    EXPECT_EQ(view.LogLines().front(), "Pastas criadas.");
}

TEST(StepViewTest, AWaitForAProgramThatIsNotRunningLeavesTheWaitLineHidden) {
    test::StepSandbox sandbox;
    auto& view = *sandbox.view;
    view.stopWaiting = true; // a press before the wait is not for it
    InstallationRun::WaitForProgram(view, "nenhum-programa-assim.exe");
    EXPECT_FALSE(view.WaitLine().Visible());
    EXPECT_FALSE(view.StopWaitingButton().Visible());
    EXPECT_FALSE(view.stopWaiting);
    EXPECT_EQ(view.DownloadGauge().MaxValue(), 0);
    EXPECT_TRUE(view.LogLines().empty());
}

} // namespace
} // namespace olv::install
