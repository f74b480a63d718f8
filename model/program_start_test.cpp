#include "model/program_start.h"

#include "tests/support/install_support.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::model {
namespace {

// A script reading this program's output as the log must find only log lines in it: a started
// program's own output goes nowhere, and it reads no input of ours.
TEST(ProgramStartTest, AStartedProgramHasNoneOfThisProgramsStandardStreams) {
    test::FormSandbox sandbox;
    const std::filesystem::path marker = sandbox.drives.Root() / "fluxos";
    test::WriteScript(sandbox.drives, "C:\\olvaxen\\exe\\fluxos.exe",
                      "a=$(readlink /proc/$$/fd/0); b=$(readlink /proc/$$/fd/1); c=$(readlink /proc/$$/fd/2)\n"
                      "printf '%s\\n%s\\n%s\\n' \"$a\" \"$b\" \"$c\" > '" +
                          marker.string() + ".tmp' && mv '" + marker.string() + ".tmp' '" + marker.string() + "'");
    ASSERT_TRUE(StartOrSay(*sandbox.form, "C:\\olvaxen\\exe\\fluxos.exe"));
    ASSERT_TRUE(test::WaitForFile(marker, 3));
    EXPECT_EQ("/dev/null\n/dev/null\n/dev/null\n", test::ReadHostFile(marker));
    EXPECT_TRUE(sandbox.LogLines().empty());
}

} // namespace
} // namespace olv::model
