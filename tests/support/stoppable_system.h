#pragma once
// The system's facts, with a stop request from outside that comes when a test says so.
#include "platform/system_info.h"

#include <optional>
#include <string>

namespace olv::test {

class StoppableSystem : public platform::SystemInfo {
public:
    explicit StoppableSystem(platform::SystemInfo& real) : real_(real) {}
    std::string ComputerName() override { return real_.ComputerName(); }
    std::string ProgramPath() override { return real_.ProgramPath(); }
    std::string ProgramFolder() override { return real_.ProgramFolder(); }
    bool HasDisplay() override { return real_.HasDisplay(); }
    void TrimWorkingSet() override { real_.TrimWorkingSet(); }
    std::optional<platform::StopRequest> PendingStop() override { return stop; }
    std::optional<platform::StopRequest> stop;

private:
    platform::SystemInfo& real_;
};

} // namespace olv::test
