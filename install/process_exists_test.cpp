#include "install/process_exists.h"

#include "platform/posix/processes_posix.h"
#include "tests/support/named_process.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

using Snapshot = std::vector<std::string>;

TEST(ProcessExistsTest, NameAgainstASnapshot) {
    const struct {
        Snapshot snapshot;
        const char* name;
        bool found;
    } cases[] = {
        {{"Setup.exe"}, "SETUP.EXE", true}, // ASCII letters without regard to case
        {{"setup.exe"}, "Setup.exe", true},
        {{"Setup.exe"}, "Setup", false}, // no extension, no match
        {{"Setup"}, "Setup.exe", false},
        {{"Setup.exe"}, "Setup.ex", false},
        {{"Setup.exe"}, " Setup.exe", false},
        {{"ação.exe"}, "AçãO.EXE", true}, // accented letters compared exactly
        {{"ação.exe"}, "AÇÃO.EXE", false},
        {{"CrRuntimeSetup.exe"}, "crruntimesetup.exe", true},
        {{"CrRuntimeSetup."}, "CrRuntimeSetup.exe", false}, // the kernel's 15-character cut is another name
        {{"Setup.exe", "Setup.exe"}, "setup.exe", true},    // two processes of one name
        {{"bash", "sleep", "Setup.exe"}, "setup.exe", true},
        {{"bash", "sleep"}, "setup.exe", false},
        {{}, "setup.exe", false},
        {{"C:\\cnxsetup\\Setup.exe"}, "setup.exe", true}, // a full path by its file-name part
        {{"/opt/cnxsetup/Setup.exe"}, "setup.exe", true},
        {{"C:\\cnxsetup\\Setup.exe"}, "c:\\CNXSETUP\\setup.exe", true}, // or as a whole
        {{"Setup.exe"}, "C:\\cnxsetup\\Setup.exe", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProcessExists(c.snapshot, c.name), c.found)
            << c.name << " in " << ::testing::PrintToString(c.snapshot);
    }
}

// One real process, under a name of its own that is longer than the 15 characters the kernel
// keeps, found through the system's snapshot while it runs and not after it ended.
TEST(ProcessExistsTest, RealProcessWhileItRuns) {
    test::FormSandbox sandbox;
    const std::string name = test::UniqueProgramName("OlvTeste");
    test::NamedProcess process(sandbox.drives.Root() / "bin", name);
    platform::Processes& processes = sandbox.os->Services().processes;
    std::string upper = name;
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(ProcessExists(processes, upper));
    process.Stop();
    EXPECT_FALSE(ProcessExists(processes, name));
}

TEST(CommandLineTest, SplitsAsWindowsProgramsDo) {
    using platform::posix::SplitCommandLine;
    EXPECT_EQ(SplitCommandLine("-s -f1C:\\a b\\setup.iss"),
              (std::vector<std::string>{"-s", "-f1C:\\a", "b\\setup.iss"}));
    EXPECT_EQ(SplitCommandLine("\"C:\\Program Files\\x.dll\" /S "),
              (std::vector<std::string>{"C:\\Program Files\\x.dll", "/S"}));
    EXPECT_EQ(SplitCommandLine("  "), std::vector<std::string>{});
}

} // namespace
} // namespace olv::install
