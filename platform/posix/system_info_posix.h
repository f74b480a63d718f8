#pragma once
#include "platform/settings.h"
#include "platform/system_info.h"

namespace olv::platform::posix {

class PosixSystemInfo : public SystemInfo {
public:
    explicit PosixSystemInfo(const Settings& settings) : drives_(settings.drives) {}
    std::string ComputerName() override;
    std::string ProgramFolder() override;
    void TrimWorkingSet() override;

private:
    std::map<char, std::string> drives_;
};

} // namespace olv::platform::posix
