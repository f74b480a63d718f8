#pragma once
#include <optional>
#include <string>

namespace olv::platform {

// A request from outside to stop the program: Ctrl+C at a terminal, or a request to terminate.
struct StopRequest {
    std::string name; // as the technician reads it: "Ctrl+C (SIGINT)"
    int exitStatus;   // the program's status when it ends for it
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // Empty when the name cannot be read.
    virtual std::string ComputerName() = 0;
    // The running program's file as a path of this host; empty when it cannot be read.
    virtual std::string ProgramPath() = 0;
    // The folder of the running program as a Windows path ending in a backslash.
    virtual std::string ProgramFolder() = 0;
    // Whether a window can be shown: a display is there to show it on.
    virtual bool HasDisplay() = 0;
    // Hands as much of the process's memory back to the system as it can; never fails.
    virtual void TrimWorkingSet() = 0;
    // The first stop request that came since the program's entry started catching them
    // (CatchStopRequests); nothing when none came.
    virtual std::optional<StopRequest> PendingStop() = 0;
};

} // namespace olv::platform
