// One run per installation: a run that finds another holding the installation does nothing
// but say who holds it; once it holds it, what a killed run left behind is removed.
#include "install/installation_run.h"
#include "install/run_lock.h"

#include "platform/run_lock.h"
#include "tests/support/http_server.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace olv::install {
namespace {

class RunLockTest : public ::testing::Test {
protected:
    RunLockTest() {
        sandbox.drives.settings.publicAddressUrl = page.Url();
        sandbox.Rebuild();
        std::filesystem::create_directories(sandbox.drives.Host("C:\\OLVAXEN"));
    }
    std::string LockFile() const { return sandbox.drives.Host("C:\\OLVAXEN\\instalador.lock").string(); }

    test::HttpServer page{200, "200.150.10.1"};
    test::FormSandbox sandbox;
};

TEST_F(RunLockTest, ASecondRunIsRefusedWithTheHoldersComputerAndProcess) {
    auto held = platform::TakeLock(LockFile(), "SERVIDOR-1");
    ASSERT_TRUE(held) << held.Message();
    app::TForm1& form = *sandbox.form;
    form.BitBtn1Click();
    const auto lines = sandbox.LogLines();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("*Início: ", 0), 0u);
    EXPECT_EQ(lines[1], "*** Instalação em uso por outra execução do instalador (SERVIDOR-1, processo " +
                            std::to_string(::getpid()) + "): nada foi feito");
    EXPECT_EQ(form.LastRunOutcome(), app::LastRun::Busy);
    EXPECT_FALSE(std::filesystem::exists(sandbox.drives.Host("C:\\OLVAXEN\\tmp\\log")));
    EXPECT_EQ(form.LastSavedLog(), "");

    // Once the other run ends, the lock is free again.
    held->reset();
    auto again = LockInstallation(form, "C:\\");
    EXPECT_TRUE(again) << again.Message();
}

TEST_F(RunLockTest, TheLockIsHeldForTheWholeRunAndFreedAtItsEnd) {
    app::TForm1& form = *sandbox.form;
    bool heldDuring = false;
    std::vector<Step> steps{{1, [](model::InstallView&) { return true; },
                             [&](model::InstallView&) {
                                 heldDuring = !platform::TakeLock(LockFile(), "outro");
                                 return true;
                             },
                             GaugeStep::None}};
    InstallationRun run(form, steps);
    EXPECT_EQ(run.Execute(), RunOutcome::Completed);
    EXPECT_TRUE(heldDuring);
}

// A run killed in the middle of writing (SIGKILL, a second Ctrl+C) leaves its temporary
// files; the next run removes them, and nothing else.
TEST_F(RunLockTest, TemporariesAKilledRunLeftAreRemoved) {
    const auto exe = sandbox.drives.Host("C:\\OLVAXEN\\exe\\sub");
    std::filesystem::create_directories(exe);
    const std::vector<std::string> left = {".a.dll.123.olv-temp", "~b.dll.45.olv-temp"};
    const std::vector<std::string> kept = {"a.dll", ".bashrc", "c.olv-temp.txt", ".olv-temp"};
    for (const auto& name : left)
        std::ofstream(exe / name) << "parcial";
    for (const auto& name : kept)
        std::ofstream(exe / name) << "usuario";
    app::TForm1& form = *sandbox.form;
    auto lock = LockInstallation(form, "C:\\");
    ASSERT_TRUE(lock) << lock.Message();
    for (const auto& name : left)
        EXPECT_FALSE(std::filesystem::exists(exe / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(std::filesystem::exists(exe / name)) << name;
    EXPECT_EQ(sandbox.LogLines(),
              std::vector<std::string>{"Removidos 2 arquivos temporários deixados por uma execução interrompida"});
}

} // namespace
} // namespace olv::install
