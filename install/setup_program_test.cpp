#include "install/setup_program.h"

#include "install/installation_run.h"
#include "tests/support/install_support.h"
#include "tests/support/installation_fixture.h"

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

// Real programs started and waited for as the run does, the wait's passes really pausing.
class SetupProgramEndTest : public ::testing::Test {
protected:
    SetupProgramEndTest()
        : os_(platform::MakeHostPlatform(drives_.settings)),
          form_(std::make_unique<app::TForm1>(app::Services{os_->Services(), host_, drives_.settings})) {
        form_->passMilliseconds = 20;
    }
    Lines LogLines() const {
        Lines lines;
        for (const auto& line : form_->RichEdit1.log.Lines())
            lines.push_back(line.text);
        return lines;
    }

    Lines StartAndWait(const std::string& body) {
        test::WriteScript(drives_, kSetup, body);
        if (StartSetup(Form(), kSetup, "", ""))
            InstallationRun::WaitForProgram(Form(), "setup.exe");
        ReadSetupEnd(Form(), "setup.exe");
        return LogLines();
    }
    app::TForm1& Form() { return *form_; }

    static constexpr const char* kSetup = "C:\\OLVAXEN\\install\\cnxsetup\\setup.exe";
    test::TempDriveMap drives_;
    test::PausingHost host_;
    std::unique_ptr<platform::HostPlatform> os_;
    std::unique_ptr<app::TForm1> form_;
};

TEST_F(SetupProgramEndTest, AProgramKilledByASignalSaysSo) {
    EXPECT_EQ(StartAndWait("kill -9 $$"), (Lines{"*** setup.exe foi encerrado pelo sinal 9"}));
    EXPECT_FALSE(Form().restartNeeded);
}

TEST_F(SetupProgramEndTest, ARestartAskedForIsKept) {
    EXPECT_EQ(StartAndWait("exit 3010"), (Lines{"Reinicie o computador para concluir a instalação de setup.exe"}));
    EXPECT_TRUE(Form().restartNeeded);
}

TEST_F(SetupProgramEndTest, AnotherInstallationInProgressGetsOneMoreStart) {
    const auto count = drives_.Root() / "starts";
    EXPECT_EQ(StartAndWait("echo x >> '" + count.string() + "'\nexit 1618"),
              (Lines{"setup.exe: outra instalação estava em andamento; tentando de novo",
                     "*** setup.exe: outra instalação estava em andamento; conclua-a e instale de novo"}));
    EXPECT_EQ(test::ReadHostFile(count), "x\nx\n");
}

TEST_F(SetupProgramEndTest, TheSecondStartMaySucceed) {
    const auto mark = drives_.Root() / "once";
    EXPECT_EQ(StartAndWait("[ -e '" + mark.string() + "' ] && exit 0\ntouch '" + mark.string() + "'\nexit 1618"),
              (Lines{"setup.exe: outra instalação estava em andamento; tentando de novo"}));
}

TEST_F(SetupProgramEndTest, AProgramThatCannotBeStartedIsItsOwnLine) {
    drives_.WriteFile(kSetup, "not a program");
    const Lines lines = [&] {
        if (StartSetup(Form(), kSetup, "", ""))
            ADD_FAILURE() << "started";
        return LogLines();
    }();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("*** Não consegui executar C:\\OLVAXEN\\install\\cnxsetup\\setup.exe: ", 0), 0u)
        << lines[0];
}

// The whole run: the middleware setup's code read after its wait, and the restart in the result.
TEST(SetupProgramRunTest, TheMiddlewareSetupsRestartCodeIsReadAfterTheWait) {
    test::InstallationFixture run({"--setup-status", "3010", "--setup-seconds", "0"});
    run.Form().BitBtn1Click();
    EXPECT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
    EXPECT_TRUE(ContainsInOrder(
        run.LogLines(), {" Setup está fechado. ", "Reinicie o computador para concluir a instalação de setup.exe"}));
    EXPECT_TRUE(run.Form().restartNeeded);
}

} // namespace
} // namespace olv::install
