#pragma once
#include <string>

namespace olv::platform {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // Empty when the name cannot be read.
    virtual std::string ComputerName() = 0;
    // The folder of the running program as a Windows path ending in a backslash.
    virtual std::string ProgramFolder() = 0;
    // Hands as much of the process's memory back to the system as it can; never fails.
    virtual void TrimWorkingSet() = 0;
};

} // namespace olv::platform
