#pragma once
#include "platform/settings.h"
#include "platform/system_info.h"

#include <filesystem>

namespace olv::platform::posix {

class PosixSystemInfo : public SystemInfo {
public:
    // `program` is the running program's file unless a test places the program elsewhere.
    explicit PosixSystemInfo(const Settings& settings, std::filesystem::path program = RunningProgram())
        : drives_(settings.drives), program_(std::move(program)) {}
    std::string ComputerName() override;
    std::string ProgramPath() override { return program_.string(); }
    std::string ProgramFolder() override;
    bool HasDisplay() override;
    void TrimWorkingSet() override;
    std::optional<StopRequest> PendingStop() override;

    // The running program's file, from /proc; empty when it cannot be read.
    static std::filesystem::path RunningProgram();

private:
    std::map<char, std::string> drives_;
    std::filesystem::path program_;
};

} // namespace olv::platform::posix
