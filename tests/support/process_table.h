#pragma once
// The processes of this machine as /proc shows them, for tests that look for the programs
// they started themselves.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace olv::test {

struct RunningProcess {
    pid_t pid = 0;
    // The command line; empty for a process that has ended but was not reaped yet.
    std::vector<std::string> arguments;
};

std::vector<RunningProcess> RunningProcesses();
// The command line of one process; empty when it has ended.
std::vector<std::string> CommandLine(pid_t pid);
// Whether a process runs `program`: as its own executable or as the script an interpreter was
// given. The program file must exist.
bool ProgramRunning(const std::filesystem::path& program);

} // namespace olv::test
