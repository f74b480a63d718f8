#include "platform/posix/processes_posix.h"
#include "tests/support/named_process.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

namespace olv::platform::posix {
namespace {

bool Listed(Processes& processes, const std::string& name) {
    const auto names = processes.Snapshot();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The name comes from the process's one status line, where it stands in parentheses and may
// itself hold blanks and parentheses; past 15 characters the command line completes it.
TEST(PosixProcessesTest, NamesAsTheProgramFilesAreCalled) {
    test::FormSandbox sandbox;
    const std::string names[] = {
        "curto.exe",
        "a) b (c.exe",
        "Setup (2).exe",
        test::UniqueProgramName("Nome bem longo (x)"),
        test::UniqueProgramName("OlvSnap"),
    };
    std::vector<std::unique_ptr<test::NamedProcess>> running;
    for (const auto& name : names)
        running.push_back(std::make_unique<test::NamedProcess>(sandbox.drives.Root() / "bin", name));
    Processes& processes = sandbox.os->Services().processes;
    for (const auto& name : names)
        EXPECT_TRUE(Listed(processes, name)) << name;
}

// A process that ended and was not yet reaped by its parent is no longer running.
TEST(PosixProcessesTest, AnEndedProcessNotYetReapedIsNotListed) {
    test::FormSandbox sandbox;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    // Waits for the end without reaping it, so that it stays a zombie while the snapshot runs.
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    const auto entries = sandbox.os->Services().processes.SnapshotWithIds();
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [&](const ProcessEntry& e) { return e.id == child; }));
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const ProcessEntry& e) { return e.id == ::getpid(); }));
}

} // namespace
} // namespace olv::platform::posix
