#pragma once
#include "platform/system_info.h"

namespace olv::platform::win32 {

class Win32SystemInfo : public SystemInfo {
public:
    std::string ComputerName() override;
    std::string ProgramPath() override;
    std::string ProgramFolder() override;
    // Windows always has its desktop.
    bool HasDisplay() override { return true; }
    void TrimWorkingSet() override;
    std::optional<StopRequest> PendingStop() override;
};

} // namespace olv::platform::win32
