// Whole installations against the maker's server fixture when something is missing or
// misbehaves: the two aborts, packages absent or incomplete, setup programs that fail or
// never end, shortcut folders with unusual names or none at all.
#include "tests/support/controlled_processes.h"
#include "tests/support/install_support.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/process_table.h"
#include "tests/support/shell_link_reader.h"
#include "tests/support/test_archive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace olv::install {
namespace {

using Lines = std::vector<std::string>;
using test::ContainsInOrder;
using test::Downloaded;
using test::Extracted;

const std::string kInstall = "C:\\olvaxen\\install\\";

void CheckOnly(app::TForm1& form, std::initializer_list<model::CheckBox*> boxes) {
    for (model::CheckBox* box : model::OptionsSetByTodos(form))
        box->SetChecked(std::find(boxes.begin(), boxes.end(), box) != boxes.end());
}

Lines Tail(const Lines& lines, size_t count) {
    return Lines(lines.end() - std::min(count, lines.size()), lines.end());
}

bool LogFileSaved(const test::InstallationFixture& run) {
    const auto tmp = run.drives.Host("C:\\OLVAXEN\\tmp");
    return std::filesystem::exists(tmp) && !std::filesystem::is_empty(tmp);
}

class FailuresTest : public ::testing::Test {
protected:
    test::InstallationFixture run{{"--setup-seconds", "0"}};
};

TEST_F(FailuresTest, ClientPackageMissingOnTheServerAbortsAfterItsLine) {
    std::filesystem::remove(run.Package("instaladores", "cnxsetup.zip"));
    run.Form().BitBtn1Click();

    EXPECT_EQ(app::LastRun::Aborted, run.Form().LastRunOutcome());
    const Lines log = run.LogLines();
    EXPECT_EQ("*** Download cnxsetup.zip Não Concluído. Não encontrou e não conseguiu baixar, então abort.",
              log.back());
    EXPECT_EQ(0, std::count(log.begin(), log.end(), " Setup está fechado. "));
    EXPECT_FALSE(LogFileSaved(run));
}

TEST_F(FailuresTest, SetupRunWithoutAPackageAbortsForWantOfTheSetupProgram) {
    run.Form().CheckBox1.SetChecked(false); // no download: nothing in the install folder
    run.Form().BitBtn1Click();

    EXPECT_EQ(app::LastRun::Aborted, run.Form().LastRunOutcome());
    EXPECT_EQ((Lines{"*** cnxsetup Não encontrado: C:\\olvaxen\\install\\cnxsetup.zip",
                     "*** Não encontrado: C:\\olvaxen\\install\\cnxsetup\\setup.exe - Abortado"}),
              Tail(run.LogLines(), 2));
    EXPECT_FALSE(LogFileSaved(run));
}

TEST_F(FailuresTest, ClientPackageWithoutTheSetupProgramAborts) {
    test::WriteZip(run.Package("instaladores", "cnxsetup.zip"),
                   {{"cnxsetup/setup.iss", "[Olvaxen]\r\n"}, {"cnxsetup/leiame.txt", "sem setup"}});
    run.PublishSums();
    run.Form().BitBtn1Click();

    EXPECT_EQ(app::LastRun::Aborted, run.Form().LastRunOutcome());
    Lines expected{Downloaded("/www/olvaxen/publico/instaladores", "cnxsetup.zip", kInstall),
                   "Download cnxsetup.zip Concluído"};
    for (const auto& line : Extracted(kInstall + "cnxsetup.zip", kInstall, 2))
        expected.push_back(line);
    expected.push_back("*** Não encontrado: C:\\olvaxen\\install\\cnxsetup\\setup.exe - Abortado");
    EXPECT_EQ(expected, Tail(run.LogLines(), expected.size()));
}

TEST_F(FailuresTest, PackageMissingOnTheServerIsTakenFromAnEarlierRun) {
    // The package an earlier run left in the install folder, now gone from the server.
    std::filesystem::create_directories(run.drives.Host("C:\\OLVAXEN\\install"));
    std::filesystem::rename(run.Package("programas", "finora.zip"),
                            run.drives.Host("C:\\OLVAXEN\\install\\finora.zip"));
    run.Form().BitBtn1Click();

    const Lines log = run.LogLines();
    Lines expected{"*** finora.zip Não Concluído"};
    for (const char* destination : {"C:\\olvaxen\\exe\\", "C:\\olvaxen\\"}) {
        for (const auto& line : Extracted(kInstall + "finora.zip", destination, 1))
            expected.push_back(line);
    }
    expected.push_back(Downloaded("/www/olvaxen/publico/programas", "Balcora.zip", kInstall));
    const size_t failed = std::find(log.begin(), log.end(), expected.front()) - log.begin();
    ASSERT_LT(failed, log.size());
    EXPECT_EQ(expected, Lines(log.begin() + failed, log.begin() + std::min(log.size(), failed + expected.size())));
    // Before it, the transfer's own failure line about the file the server lacks.
    EXPECT_EQ(0u, log[failed - 1].rfind("*** Erro", 0)) << log[failed - 1];
    EXPECT_NE(std::string::npos, log[failed - 1].find("finora.zip")) << log[failed - 1];
    EXPECT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
}

TEST_F(FailuresTest, PackagesWithoutTheirVerifiedFileOrFolder) {
    test::WriteZip(run.Package("programas", "olvaxen.zip"), {{"outro.exe", "#!/bin/sh\n", false, 0100755}});
    test::WriteZip(run.Package("utilitarios", "dtfpack.zip"), {{"leiame.txt", "sem a pasta"}});
    test::WriteZip(run.Package("instaladores", "cddgen.zip"), {{"UTILS/connxcdd32.exe", "#!/bin/sh\n"}});
    run.PublishSums();
    run.Form().BitBtn1Click();

    const Lines log = run.LogLines();
    EXPECT_TRUE(ContainsInOrder(log, {"olvaxen.zip Concluído", "*** Não Copiei C:\\olvaxen\\exe\\olvaxen.exe",
                                      "*** Não Copiei C:\\olvaxen\\olvaxen.exe", "finora.zip Concluído"}));
    EXPECT_TRUE(ContainsInOrder(log, {"dtfpack.zip Concluído", "*** Não Criei C:\\olvaxen\\dtf"}));
    EXPECT_TRUE(ContainsInOrder(log, {"Download de cddgen.zip", "Arquivos Descompactados: 1",
                                      "*** Não Criei C:\\olvaxen\\connx\\UTILS\\connxcdd32.exe"}));
    EXPECT_EQ(4u, test::LinesStartingWith(log, "*** Não C").size());
    EXPECT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
}

// One byte of each package changed on the server after its sum was published.
TEST_F(FailuresTest, CorruptedPackagesAreNeitherExtractedNorStarted) {
    for (const auto& [folder, name] : {std::pair{"programas", "finora.zip"}, {"instaladores", "CrRuntime.zip"}}) {
        const auto path = run.Package(folder, name);
        std::string bytes = test::ReadHostFile(path);
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    run.Form().CheckBox19.SetChecked(true); // "Crystal11": the report runtime is fetched and started
    run.Form().BitBtn1Click();

    const Lines log = run.LogLines();
    EXPECT_TRUE(ContainsInOrder(log, {"*** Pacote corrompido: finora.zip (SHA-256 diferente do servidor)",
                                      "*** finora.zip Não Concluído", "*** Não Copiei C:\\olvaxen\\exe\\finora.exe",
                                      "*** Não Copiei C:\\olvaxen\\finora.exe"}));
    EXPECT_TRUE(ContainsInOrder(log, {"*** Pacote corrompido: CrRuntime.zip (SHA-256 diferente do servidor)",
                                      "*** CrRuntime.zip Não encontrou e não conseguiu baixar CrRuntime.zip",
                                      "*** Não encontrado: C:\\olvaxen\\install\\CrRuntime.zip",
                                      "*** Não encontrado: C:\\olvaxen\\install\\CrRuntime.exe"}));
    for (const char* absent :
         {"C:\\olvaxen\\install\\finora.zip", "C:\\olvaxen\\exe\\finora.exe", "C:\\olvaxen\\finora.exe",
          "C:\\olvaxen\\install\\CrRuntime.zip", "C:\\olvaxen\\install\\CrRuntime.exe"})
        EXPECT_FALSE(std::filesystem::exists(run.drives.Host(absent))) << absent;
    // The other packages of the same folders still pass their check.
    EXPECT_TRUE(ContainsInOrder(log, {"*** finora.zip Não Concluído", "Balcora.zip Concluído"}));
    EXPECT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
}

TEST(SetupProgramTest, SetupEndingWithAnErrorDoesNotStopTheRun) {
    test::InstallationFixture run({"--setup-status", "3", "--setup-seconds", "0"});
    run.Form().BitBtn1Click();
    EXPECT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
    EXPECT_TRUE(ContainsInOrder(
        run.LogLines(), {"Arquivos Descompactados: 3", " Setup está fechado. ", "Download rel11_total.zip Concluído"}));
}

TEST(SetupProgramTest, SetupThatNeverEndsIsWaitedForAThousandPasses) {
    test::InstallationFixture run({"--setup-seconds", "600"});
    // The setup starts for real; the passes look at a table that shows it for ever.
    test::ControlledProcesses processes(run.drives.settings);
    processes.table = {{"setup.exe", 4242}};
    run.UseProcesses(processes);
    run.Form().passMilliseconds = 1;
    CheckOnly(run.Form(), {&run.Form().CheckBox1, &run.Form().CheckBox2});
    run.Form().BitBtn1Click();

    EXPECT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
    EXPECT_TRUE(ContainsInOrder(run.LogLines(), {"Download cnxsetup.zip Concluído", " Setup está fechado. "}));
    // Every pass of the wait pauses one (shortened) second: 1000 of them before it gives up.
    EXPECT_GE(std::count(run.host.pauses.begin(), run.host.pauses.end(), 1), 1000);
    // Still running; the fixture ends it.
    EXPECT_TRUE(test::ProgramRunning(run.drives.Host("C:\\OLVAXEN\\install\\cnxsetup\\setup.exe")));
}

// The technician stops waiting for a setup that goes on: the window said which process it
// waited for and since when; the run says so and goes on as after the last pass.
TEST(SetupProgramTest, StoppingTheWaitForASetupThatGoesOn) {
    test::InstallationFixture run({"--setup-seconds", "600"});
    CheckOnly(run.Form(), {&run.Form().CheckBox1, &run.Form().CheckBox2});
    struct Technician : model::ControlObserver {
        explicit Technician(app::TForm1& form) : form(form) {}
        void ControlChanged(const model::Control& control) override {
            if (&control != &form.Label32 || !form.Label32.Visible())
                return;
            shown.push_back(form.Label32.Caption());
            buttonShown = buttonShown || form.BitBtn21.Visible();
            if (shown.size() == 3 && !pressed) {
                pressed = true;
                form.BitBtn21.Click();
            }
        }
        app::TForm1& form;
        std::vector<std::string> shown;
        bool buttonShown = false;
        bool pressed = false;
    } technician(run.Form());
    run.Form().SetObserver(&technician);
    run.Form().BitBtn1Click();
    run.Form().SetObserver(nullptr);

    ASSERT_GE(technician.shown.size(), 3u);
    const std::regex waiting("Aguardando Setup\\.exe \\(processo [1-9][0-9]*\\) há [0-9]{2}:[0-9]{2}:[0-9]{2}");
    for (const auto& caption : technician.shown)
        EXPECT_TRUE(std::regex_match(caption, waiting)) << caption;
    EXPECT_TRUE(technician.buttonShown);
    EXPECT_EQ(run.Form().BitBtn21.Caption(), "Parar de esperar");
    const Lines log = run.LogLines();
    const auto stopped = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("Parei de esperar Setup.exe (processo ", 0) == 0;
    });
    ASSERT_NE(stopped, log.end());
    EXPECT_TRUE(std::regex_match(*stopped, std::regex("Parei de esperar Setup\\.exe \\(processo [1-9][0-9]*\\) "
                                                      "após [0-9]{2}:[0-9]{2}:[0-9]{2}; a instalação continua\\.")))
        << *stopped;
    // The setup still runs: no line says it closed.
    EXPECT_EQ(0, std::count(log.begin(), log.end(), " Setup está fechado. "));
    EXPECT_FALSE(run.Form().Label32.Visible());
    EXPECT_FALSE(run.Form().BitBtn21.Visible());
    EXPECT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
    EXPECT_TRUE(test::ProgramRunning(run.drives.Host("C:\\OLVAXEN\\install\\cnxsetup\\setup.exe")));
}

TEST(ShortcutFoldersTest, DesktopThatDoesNotExistIsReportedAndTheRunGoesOn) {
    test::InstallationFixture run({"--setup-seconds", "0"});
    std::filesystem::remove(run.drives.Host("C:\\Users\\tecnico\\Desktop"));
    run.Form().BitBtn1Click();

    const std::string desktop = "C:\\Users\\tecnico\\Desktop";
    const std::string missing = " O sistema não pode encontrar o caminho especificado.";
    EXPECT_EQ((Lines{"*** Falha ao criar icone: " + run.drives.settings.supportChatUrl + "  " + desktop + " " +
                         desktop + "\\OLVAXEN Chamar Suporte.lnk" + missing,
                     "*** Falha ao criar icone: C:\\olvaxen\\exe\\olvaxen.exe  " + desktop + " " + desktop +
                         "\\Olvaxen Geral.LNK" + missing,
                     "*** Falha ao criar icone: C:\\olvaxen\\exe\\finora.exe  " + desktop + " " + desktop +
                         "\\Olvaxen Financeiro.LNK" + missing,
                     "*** Falha ao criar icone: C:\\olvaxen\\exe\\balcora.exe  " + desktop + " " + desktop +
                         "\\Frente de Caixa.LNK" + missing}),
              test::LinesStartingWith(run.LogLines(), "*** Falha ao criar icone"));
    EXPECT_TRUE(std::filesystem::exists(run.drives.Host("C:\\Users\\tecnico\\SendTo\\Enviar para Olvaxen.LNK")));
    EXPECT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
}

} // namespace
} // namespace olv::install
