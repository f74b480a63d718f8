#include "tests/support/process_table.h"

#include <algorithm>
#include <fstream>

namespace olv::test {

std::vector<RunningProcess> RunningProcesses() {
    std::vector<RunningProcess> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto pid = static_cast<pid_t>(std::stoi(name));
        processes.push_back({pid, CommandLine(pid)});
    }
    return processes;
}

std::vector<std::string> CommandLine(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    std::string argument;
    while (std::getline(in, argument, '\0'))
        arguments.push_back(argument);
    return arguments;
}

bool ProgramRunning(const std::filesystem::path& program) {
    for (const auto& process : RunningProcesses()) {
        // An interpreter's command line holds the script after the interpreter itself.
        for (size_t i = 0; i < std::min<size_t>(process.arguments.size(), 2); ++i) {
            std::error_code error;
            if (std::filesystem::equivalent(process.arguments[i], program, error))
                return true;
        }
    }
    return false;
}

} // namespace olv::test
