#include "install/setup_program.h"

#include "install/installation_run.h"
#include "tests/support/install_support.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/named_process.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

using Lines = std::vector<std::string>;
using test::ContainsInOrder;

TEST(SetupEndLine, EachCodeOfTheTableAndAnyOther) {
    struct Case {
        platform::ProgramEnd end;
        const char* line;
    };
    const Case cases[] = {
        {{0, std::nullopt}, ""},
        {{3010, std::nullopt}, "Reinicie o computador para concluir a instalação de setup.exe"},
        {{1641, std::nullopt}, "Reinicie o computador para concluir a instalação de setup.exe"},
        {{1618, std::nullopt}, "*** setup.exe: outra instalação estava em andamento; conclua-a e instale de novo"},
        {{1602, std::nullopt}, "*** setup.exe: instalação cancelada pelo usuário"},
        {{1603, std::nullopt}, "*** setup.exe terminou com o código 1603"},
        {{7, std::nullopt}, "*** setup.exe terminou com o código 7"},
        {{-1073741819, std::nullopt}, "*** setup.exe terminou com o código -1073741819"},
        {{137, 9}, "*** setup.exe foi encerrado pelo sinal 9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupEndLine("setup.exe", c.end), c.line) << c.end.code;
}

// Real programs started and waited for as the run does, the wait's passes really pausing. Each
// has a name of its own, so that no program of a test alongside holds up the wait.
class SetupProgramEndTest : public ::testing::Test {
protected:
    SetupProgramEndTest()
        : os_(platform::MakeHostPlatform(drives_.settings)),
          form_(std::make_unique<app::TForm1>(model::Services{os_->Services(), host_, drives_.settings})) {
        form_->passMilliseconds = 20;
    }
    Lines LogLines() const {
        Lines lines;
        for (const auto& line : form_->RichEdit1.log.Lines())
            lines.push_back(line.text);
        return lines;
    }
    std::string Setup() const { return "C:\\OLVAXEN\\install\\cnxsetup\\" + name_; }
    Lines StartAndWait(const std::string& body) {
        test::WriteScript(drives_, Setup(), body);
        if (StartSetup(Form(), Setup(), "", ""))
            InstallationRun::WaitForProgram(Form(), name_);
        ReadSetupEnd(Form(), name_);
        return LogLines();
    }
    app::TForm1& Form() { return *form_; }

    const std::string name_ = test::UniqueProgramName("setup");
    test::TempDriveMap drives_;
    test::PausingHost host_;
    std::unique_ptr<platform::HostPlatform> os_;
    std::unique_ptr<app::TForm1> form_;
};

// How a program that already ended ended: the codes of Windows installers, which a program of
// this host cannot return (its exit status has 8 bits).
class EndedProgram : public platform::StartedProgram {
public:
    explicit EndedProgram(long code) : code_(code) {}
    std::optional<platform::ProgramEnd> Ended() override { return platform::ProgramEnd{code_, std::nullopt}; }

private:
    long code_;
};

TEST_F(SetupProgramEndTest, TheRealExitCodeIsReadAfterTheWait) {
    EXPECT_EQ(StartAndWait("sleep 0.3\nexit 3"), (Lines{"*** " + name_ + " terminou com o código 3"}));
    EXPECT_FALSE(Form().restartNeeded);
}

TEST_F(SetupProgramEndTest, AProgramKilledByASignalSaysSo) {
    EXPECT_EQ(StartAndWait("kill -9 $$"), (Lines{"*** " + name_ + " foi encerrado pelo sinal 9"}));
}

TEST_F(SetupProgramEndTest, ARestartAskedForIsKeptForTheSummary) {
    Form().memory.Get<SetupInProgress>() = {std::make_unique<EndedProgram>(3010), Setup(), "", ""};
    ReadSetupEnd(Form(), name_);
    EXPECT_EQ(LogLines(), (Lines{"Reinicie o computador para concluir a instalação de " + name_}));
    EXPECT_TRUE(Form().restartNeeded);
}

// 1618: the installer service was busy; the setup is started once more and that start's end counts.
TEST_F(SetupProgramEndTest, AnotherInstallationInProgressGetsOneMoreStart) {
    const auto count = drives_.Root() / "starts";
    test::WriteScript(drives_, Setup(), "echo x >> '" + count.string() + "'\nexit 4");
    Form().memory.Get<SetupInProgress>() = {std::make_unique<EndedProgram>(1618), Setup(), "", ""};
    ReadSetupEnd(Form(), name_);
    EXPECT_EQ(LogLines(), (Lines{name_ + ": outra instalação estava em andamento; tentando de novo",
                                 "*** " + name_ + " terminou com o código 4"}));
    EXPECT_EQ(test::ReadHostFile(count), "x\n");
}

TEST_F(SetupProgramEndTest, AProgramThatCannotBeStartedIsItsOwnLine) {
    drives_.WriteFile(Setup(), "not a program");
    EXPECT_FALSE(StartSetup(Form(), Setup(), "", ""));
    const Lines lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("*** Não consegui executar " + Setup() + ": ", 0), 0u) << lines[0];
}

// The whole run: the middleware setup's code is read after its wait, at its own step.
TEST(SetupProgramRunTest, TheMiddlewareSetupsCodeIsSaidAfterTheWait) {
    test::InstallationFixture run({"--setup-status", "3", "--setup-seconds", "0"});
    run.Form().BitBtn1Click();
    EXPECT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
    EXPECT_TRUE(ContainsInOrder(run.LogLines(), {" Setup está fechado. ", "*** setup.exe terminou com o código 3",
                                                 "Download rel11_total.zip Concluído"}));
    EXPECT_FALSE(run.Form().restartNeeded);
}

} // namespace
} // namespace olv::install
