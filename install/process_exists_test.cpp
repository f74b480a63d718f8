#include "install/process_exists.h"

#include "platform/posix/processes_posix.h"
#include "tests/support/named_process.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

class ProcessExistsTest : public ::testing::Test {
protected:
    test::FormSandbox sandbox;
    platform::Processes& processes = sandbox.os->Services().processes;
    std::filesystem::path bin = sandbox.drives.Root() / "bin";
};

TEST_F(ProcessExistsTest, ComparesAsciiLettersWithoutRegardToCase) {
    test::NamedProcess setup(bin, "setup.exe");
    EXPECT_TRUE(ProcessExists(processes, "Setup.exe"));
    EXPECT_TRUE(ProcessExists(processes, "SETUP.EXE"));
    EXPECT_FALSE(ProcessExists(processes, "Setup")); // no extension, no match
    EXPECT_FALSE(ProcessExists(processes, "Setup.ex"));
    EXPECT_FALSE(ProcessExists(processes, " Setup.exe"));
}

TEST_F(ProcessExistsTest, TwoProcessesOfOneNameAndTheEndOfOne) {
    test::NamedProcess first(bin / "a", "Setup.exe");
    test::NamedProcess second(bin / "b", "Setup.exe");
    EXPECT_TRUE(ProcessExists(processes, "setup.exe"));
    first.Stop();
    EXPECT_TRUE(ProcessExists(processes, "setup.exe"));
    second.Stop();
    EXPECT_FALSE(ProcessExists(processes, "setup.exe"));
}

TEST_F(ProcessExistsTest, AccentedLettersAreComparedExactly) {
    test::NamedProcess accented(bin, "ação.exe");
    EXPECT_TRUE(ProcessExists(processes, "AçãO.EXE"));
    EXPECT_FALSE(ProcessExists(processes, "AÇÃO.EXE"));
}

TEST_F(ProcessExistsTest, NamesLongerThanTheKernelKeepsAreFoundWhole) {
    test::NamedProcess runtime(bin, "CrRuntimeSetup.exe");
    EXPECT_TRUE(ProcessExists(processes, "crruntimesetup.exe"));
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
