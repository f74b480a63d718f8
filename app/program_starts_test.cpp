// Every place that starts a program says so when the program cannot be started, in one form.
#include "app/form.h"
#include "dataaccess/data_source.h"
#include "install/steps.h"
#include "tests/support/sandbox.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace olv::app {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

bool Contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ProgramStartTest, EveryStartThatFailsSaysWhichProgramAndWhy) {
    const std::string denied = "Acesso negado.";
    const std::string missing = "O sistema não pode encontrar o caminho especificado.";
    struct Case {
        const char* where;
        std::function<void(test::FormSandbox&)> prepare; // leaves a program that cannot start
        std::function<void(TForm1&)> start;
        std::string line;
    };
    const auto notExecutable = [](const std::string& windowsPath) {
        return [windowsPath](test::FormSandbox& s) {
            s.drives.WriteFile(windowsPath, "#!/bin/sh\nexit 0\n");
            fs::permissions(s.drives.Host(windowsPath), fs::perms::owner_read | fs::perms::owner_write);
        };
    };
    const auto toolAt = [](const std::string& tool, const std::string& program) {
        return [tool, program](test::FormSandbox& s) {
            s.drives.settings.tools[tool] = program;
            fs::create_directories(s.drives.Host("C:\\Windows\\System32"));
            s.Rebuild();
        };
    };
    for (const Case& c : {
             Case{"middleware setup", notExecutable("C:\\olvaxen\\install\\cnxsetup\\setup.exe"),
                  [](TForm1& f) { (void)install::MiddlewareSetupStep(f); },
                  "*** Não consegui executar C:\\olvaxen\\install\\cnxsetup\\setup.exe: " + denied},
             Case{"report runtime", notExecutable("C:\\olvaxen\\install\\CrRuntime.exe"),
                  [](TForm1& f) { install::ReportRuntimeStep(f); },
                  "*** Não consegui executar C:\\olvaxen\\install\\CrRuntime.exe: " + denied},
             Case{"checking tool", notExecutable("C:\\olvaxen\\exe\\vistrel.exe"),
                  [](TForm1& f) { dataaccess::StartCheckingTool(f, "C:\\"); },
                  "*** Não consegui executar C:\\olvaxen\\exe\\vistrel.exe: " + denied},
             Case{"COM registration", toolAt("REGSVR32.EXE", "/nao/existe/regsvr32"),
                  [](TForm1& f) { install::LibrariesStep(f); }, "*** Não consegui executar regsvr32.exe: " + missing},
             Case{"System, a missing program", toolAt("EXPLORER.EXE", "/nao/existe/explorer"),
                  [](TForm1& f) { f.BitBtn12.Click(); }, "*** Não consegui executar explorer.exe: " + missing},
             Case{"System, no equivalent", toolAt("EXPLORER.EXE", ""), [](TForm1& f) { f.BitBtn12.Click(); },
                  "explorer.exe não tem equivalente neste computador."},
         }) {
        test::FormSandbox sandbox;
        c.prepare(sandbox);
        c.start(*sandbox.form);
        EXPECT_TRUE(Contains(sandbox.LogLines(), c.line)) << c.where << "\n"
                                                          << testing::PrintToString(sandbox.LogLines());
    }
}

} // namespace
} // namespace olv::app
