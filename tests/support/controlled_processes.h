#pragma once
// The machine's processes with a process table the test writes: programs still start for
// real, but a look at the running processes answers `table`. A wait of a thousand passes then
// reads a list a thousand times instead of every process of the machine.
#include "platform/host_platform.h"
#include "platform/processes.h"

#include <memory>
#include <string>
#include <vector>

namespace olv::test {

class ControlledProcesses : public platform::Processes {
public:
    // Programs start as the machine's processes of `settings` start them.
    explicit ControlledProcesses(const Settings& settings)
        : machine_(platform::MakeHostPlatform(settings)), real_(machine_->Services().processes) {}

    bool HasTool(const std::string& file) override { return real_.HasTool(file); }
    std::vector<std::string> Snapshot() override;
    std::vector<platform::ProcessEntry> SnapshotWithIds() override;
    Status Start(const std::string& file, const std::string& arguments, const std::string& workingFolder,
                 platform::WindowShow show) override {
        return real_.Start(file, arguments, workingFolder, show);
    }
    Status StartWithArguments(const std::string& file, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, platform::WindowShow show) override {
        return real_.StartWithArguments(file, arguments, workingFolder, show);
    }
    Result<std::unique_ptr<platform::StartedProgram>> StartKept(const std::string& file, const std::string& arguments,
                                                                const std::string& workingFolder,
                                                                platform::WindowShow show) override {
        return real_.StartKept(file, arguments, workingFolder, show);
    }

    std::vector<platform::ProcessEntry> table;
    int looks = 0; // how many times the table was read

private:
    std::unique_ptr<platform::HostPlatform> machine_;
    platform::Processes& real_;
};

} // namespace olv::test
