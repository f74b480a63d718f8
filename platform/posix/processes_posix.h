#pragma once
#include "platform/files.h"
#include "platform/posix/process_stat_files.h"
#include "platform/processes.h"
#include "platform/settings.h"

#include <mutex>

namespace olv::platform::posix {

class PosixProcesses : public Processes {
public:
    PosixProcesses(const Settings& settings, Files& files) : tools_(settings.tools), files_(files) {}
    bool HasTool(const std::string& file) override;
    std::vector<std::string> Snapshot() override;
    std::vector<ProcessEntry> SnapshotWithIds() override;
    Status Start(const std::string& file, const std::string& arguments, const std::string& workingFolder,
                 WindowShow show) override;
    Status StartWithArguments(const std::string& file, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, WindowShow show) override;
    Result<std::unique_ptr<StartedProgram>> StartKept(const std::string& file, const std::string& arguments,
                                                      const std::string& workingFolder, WindowShow show) override;

private:
    // The argument vector and the host folder of a start; fails when the program cannot be started.
    struct Launch {
        std::vector<std::string> argv;
        std::string folder;
    };
    Result<Launch> Prepare(const std::string& file, const std::vector<std::string>& arguments,
                           const std::string& workingFolder);

    std::map<std::string, std::string> tools_;
    Files& files_;
    std::mutex statFilesInUse_;
    ProcessStatFiles statFiles_;
};

// Splits a command line into arguments the way Windows programs do: blanks separate,
// double quotes group, a backslash is literal unless it precedes a quote.
std::vector<std::string> SplitCommandLine(const std::string& line);

} // namespace olv::platform::posix
