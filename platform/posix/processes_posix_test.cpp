#include "platform/posix/processes_posix.h"
#include "tests/support/named_process.h"
#include "tests/support/process_table.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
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

std::optional<std::string> NameOf(Processes& processes, pid_t pid) {
    for (const auto& entry : processes.SnapshotWithIds()) {
        if (entry.id == pid)
            return entry.name;
    }
    return std::nullopt;
}

// A process seen by one pass and changed before the next: the second pass reads what it is then.
// It becomes another program (same number, new name), then ends without being reaped.
TEST(PosixProcessesTest, EachPassSeesWhatAProcessSeenBeforeHasBecome) {
    test::FormSandbox sandbox;
    const std::string name = test::UniqueProgramName("Depois");
    const auto program = sandbox.drives.Root() / name;
    std::filesystem::copy_file("/bin/sleep", program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        char byte = 0;
        if (::read(go[0], &byte, 1) == 1)
            ::execl(program.c_str(), name.c_str(), "infinity", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Processes& processes = sandbox.os->Services().processes;
    const auto before = NameOf(processes, child);
    ASSERT_TRUE(before.has_value());
    EXPECT_NE(*before, name);

    ASSERT_EQ(::write(go[1], "x", 1), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (test::CommandLine(child).empty() || test::CommandLine(child).front() != name) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(NameOf(processes, child), name);

    ::kill(child, SIGKILL);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(NameOf(processes, child), std::nullopt);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(NameOf(processes, child), std::nullopt);
    ::close(go[0]);
    ::close(go[1]);
}

} // namespace
} // namespace olv::platform::posix
