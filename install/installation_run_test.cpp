#include "install/installation_run.h"

#include "tests/support/controlled_processes.h"
#include "tests/support/http_server.h"
#include "tests/support/sandbox.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace olv::install {
namespace {

class InstallationRunTest : public ::testing::Test {
protected:
    // The server never answers here, so the checks before the run would ask whether to go on:
    // these tests are about the run itself, and the answer is given beforehand.
    InstallationRunTest() { form.answerToFailedChecks = true; }
    // The run's own lines, from "*Início" on (the checks before it may write lines first).
    std::vector<std::string> RunLines() const {
        const auto lines = sandbox.LogLines();
        const auto start =
            std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("*Início: "); });
        return std::vector<std::string>(start, lines.end());
    }
    void UncheckEverything() {
        form.CheckBox15.SetChecked(false);
        form.CheckBox22.SetChecked(false);
        form.CheckBox24.SetChecked(false);
        form.CheckBox25.SetChecked(false);
    }
    int Count(const std::string& prefix) const {
        const auto lines = sandbox.LogLines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    test::FormSandbox sandbox;
    app::TForm1& form = *sandbox.form;
};

TEST_F(InstallationRunTest, NothingCheckedReinstallOnAStationStillRunsTheFixedSteps) {
    test::HttpServer page(404, "not found");
    sandbox.drives.settings.publicAddressUrl = page.Url();
    sandbox.Rebuild();
    app::TForm1& f = *sandbox.form;
    f.CheckBox15.SetChecked(false);
    f.RadioGroup1.SetItemIndex(1);
    f.RadioGroup2.SetItemIndex(1);

    f.BitBtn1Click();

    const auto lines = RunLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("*Início: ", 0), 0u);
    EXPECT_EQ(lines[1], IdentificationLine(f.GetComputerNameFunc(), "ERRO"));
    EXPECT_EQ(page.Requests(), 11); // asked again and again until 11 tries
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Pastas criadas."), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Aguarde instalação do cnxsetup... "), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " Setup está fechado. "), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Versão Demonstração: select empresa ?"), 1);
    EXPECT_EQ(f.Gauge2.Progress(), 18);
    EXPECT_EQ(f.Gauge2.MaxValue(), 21);
    EXPECT_EQ(f.LastRunOutcome(), app::LastRun::Completed);
    for (const char* folder : {"C:\\OLVAXEN\\install", "C:\\OLVAXEN\\exe", "C:\\OLVAXEN\\tmp"})
        EXPECT_TRUE(std::filesystem::is_directory(sandbox.drives.Host(folder))) << folder;
    EXPECT_FALSE(std::filesystem::exists(sandbox.drives.Host("C:\\OLVAXEN\\log")));
}

TEST_F(InstallationRunTest, GaugeCountsFollowProgramasAndCrystal) {
    struct Case {
        bool programas, crystal;
        int gauge;
    };
    for (const Case c : {Case{false, false, 18}, Case{true, false, 19}, Case{false, true, 19}, Case{true, true, 20}}) {
        test::FormSandbox fresh;
        app::TForm1& f = *fresh.form;
        f.CheckBox15.SetChecked(false);
        f.CheckBox5.SetChecked(c.programas);
        f.CheckBox19.SetChecked(c.crystal);
        f.BitBtn1Click();
        EXPECT_EQ(f.Gauge2.Progress(), c.gauge) << c.programas << c.crystal;
    }
}

TEST_F(InstallationRunTest, EndsWithTheBannerTheElapsedTimeAndTheSavedLog) {
    UncheckEverything();
    form.BitBtn1Click();
    const auto lines = sandbox.LogLines();
    const std::string banner = "    <<< PARABENS SISTEMA INSTALADO COM SUCESSO >>> Tempo decorrido: ";
    const auto end =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(banner, 0) == 0; });
    ASSERT_NE(end, lines.end());
    // hh:mm:ss; how long the run took depends on the machine.
    const std::string elapsed = end->substr(banner.size());
    ASSERT_EQ(elapsed.size(), 8u) << *end;
    for (size_t at : {0, 1, 3, 4, 6, 7})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(elapsed[at]))) << *end;
    // The upload to the closed port fails: its line stays only in the window.
    EXPECT_EQ(lines.back(), "ftpnaook");
    const auto saved = std::filesystem::directory_iterator(sandbox.drives.Host("C:\\OLVAXEN\\tmp"));
    const auto file = *saved;
    EXPECT_EQ(file.path().filename().string().rfind("f", 0), 0u);
    EXPECT_EQ(file.path().extension(), ".txt");
    const std::string text = sandbox.drives.ReadFile("C:\\OLVAXEN\\tmp\\" + file.path().filename().string());
    EXPECT_NE(text.find("Vers\xE3o Demonstra\xE7\xE3o: select empresa ?\r\n"), std::string::npos);
    EXPECT_EQ(text.find("ftpnaook"), std::string::npos);
}

TEST_F(InstallationRunTest, OptionsAreReadWhenTheirStepIsReached) {
    UncheckEverything();
    form.CheckBox19.SetChecked(true);
    // The "Ler" action of step 5 runs before step 22 is reached.
    form.BitBtn15.onClick = [&] { form.CheckBox19.SetChecked(false); };
    form.BitBtn1Click();
    EXPECT_EQ(form.Gauge2.Progress(), 18);
}

TEST_F(InstallationRunTest, InstalarDuringARunStartsNoSecondRun) {
    UncheckEverything();
    form.BitBtn15.onClick = [&] {
        EXPECT_FALSE(form.BitBtn1.Enabled());
        form.BitBtn1.Click();
    };
    form.BitBtn1Click();
    EXPECT_EQ(Count("*Início: "), 1);
    EXPECT_TRUE(form.BitBtn1.Enabled());
}

TEST_F(InstallationRunTest, ClosingDuringARunAsksAndAbandonsTheRun) {
    UncheckEverything();
    sandbox.host.confirmAnswer = false;
    // "Ler" is performed after the middleware setup and again near the end: asked the first time.
    bool asked = false;
    form.BitBtn15.onClick = [&] {
        if (!std::exchange(asked, true)) {
            EXPECT_FALSE(form.FormCloseQuery());
        }
    };
    form.BitBtn1Click();
    EXPECT_EQ(form.LastRunOutcome(), app::LastRun::Completed);
    EXPECT_EQ(sandbox.host.questions.size(), 1u);

    sandbox.host.confirmAnswer = true;
    form.BitBtn15.onClick = [&] { EXPECT_TRUE(form.FormCloseQuery()); };
    form.BitBtn1Click();
    EXPECT_EQ(form.LastRunOutcome(), app::LastRun::Abandoned);
    EXPECT_EQ(Count("    <<< PARABENS"), 1); // only the first run ended
    EXPECT_TRUE(form.FormCloseQuery());      // no run now: closes without asking
    EXPECT_EQ(sandbox.host.questions.size(), 2u);
}

// The machine's own process table is read by the waits of the whole-run tests.
TEST_F(InstallationRunTest, WaitForASetupProgramGivesUpAfterAThousandPasses) {
    test::ControlledProcesses processes(sandbox.drives.settings);
    processes.table = {{"C:\\OLVAXEN\\install\\cnxsetup\\Setup.exe", 4242}};
    sandbox.UseProcesses(processes);
    app::TForm1& f = *sandbox.form;
    InstallationRun::WaitForProgram(f, "setup.exe");
    EXPECT_EQ(sandbox.host.pauses.size(), 1000u);
    EXPECT_EQ(processes.looks, 1001); // once before the passes, once after each
    EXPECT_EQ(f.Gauge1.MaxValue(), 0);
}

TEST_F(InstallationRunTest, WaitWithoutTheProgramMakesOnePass) {
    form.passMilliseconds = 1000;
    InstallationRun::WaitForProgram(form, "NoSuchSetup.exe");
    EXPECT_EQ(sandbox.host.pauses, std::vector<int>{1000});
}

// With every option on, turning one off skips the work of the steps it gates and no other.
TEST(StepGatesTest, EachOptionGatesItsOwnSteps) {
    using model::FormModel;
    struct Case {
        const char* caption; // the option as the window shows it
        std::function<void(FormModel&)> turnOff;
        std::set<int> skipped;
    };
    const auto box = [](model::CheckBox FormModel::*member, const char* caption) {
        return [member, caption](FormModel& form) {
            EXPECT_EQ((form.*member).Caption(), caption);
            (form.*member).SetChecked(false);
        };
    };
    const auto item = [](model::RadioGroup FormModel::*member, const char* caption) {
        return [member, caption](FormModel& form) {
            EXPECT_EQ((form.*member).Items().at(1), caption);
            (form.*member).SetItemIndex(1);
        };
    };
    const Case cases[] = {
        {"(nenhuma)", [](FormModel&) {}, {}},
        {"Criar Pastas", box(&FormModel::CheckBox3, "Criar Pastas"), {1}},
        {"Download cnx", box(&FormModel::CheckBox1, "Download cnx"), {3}},
        {"Executar cnx client", box(&FormModel::CheckBox2, "Executar cnx client"), {4}},
        {"Dlls adicionais", box(&FormModel::CheckBox4, "Dlls adicionais"), {7}},
        {"Programas", box(&FormModel::CheckBox5, "Programas"), {8}},
        {"Schemas", box(&FormModel::CheckBox7, "Schemas"), {16}},
        {"OlvZip", box(&FormModel::CheckBox9, "OlvZip"), {}},
        {"Connx", box(&FormModel::CheckBox10, "Connx"), {17}},
        {"Dat Demonstração", box(&FormModel::CheckBox11, "Dat Demonstração"), {}},
        {"Estação e config", box(&FormModel::CheckBox12, "Estação e config"), {}},
        {"Crystal11", box(&FormModel::CheckBox19, "Crystal11"), {22}},
        {"RPTs CR11", box(&FormModel::CheckBox21, "RPTs CR11"), {}},
        {"Estação", item(&FormModel::RadioGroup2, "Estação"), {6, 19}},
        {"Re-Instalar", item(&FormModel::RadioGroup1, "Re-Instalar"), {19, 20}},
    };
    for (const Case& c : cases) {
        test::FormSandbox sandbox;
        app::TForm1& form = *sandbox.form;
        for (model::CheckBox* option : model::OptionsSetByTodos(form))
            option->SetChecked(true);
        c.turnOff(form);
        std::vector<Step> steps = StepTable();
        std::set<int> ran, expected;
        for (Step& step : steps) {
            step.work = [&ran, number = step.number](model::InstallView&) {
                ran.insert(number);
                return true;
            };
            if (!c.skipped.count(step.number))
                expected.insert(step.number);
        }
        EXPECT_EQ(InstallationRun(form, steps).Execute(), RunOutcome::Completed) << c.caption;
        EXPECT_EQ(ran, expected) << c.caption;
    }
}

TEST(IdentificationLineTest, CutsTheComputerNameTo20Characters) {
    EXPECT_EQ(IdentificationLine("SERVIDOR-DA-LOJA-MATRIZ", "200.1.2.3"), "SERVIDOR-DA-LOJA-MAT 200.1.2.3");
    EXPECT_EQ(IdentificationLine("", "ERRO"), " ERRO");
}

} // namespace
} // namespace olv::install
