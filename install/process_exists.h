#pragma once
#include "platform/processes.h"

#include <optional>
#include <string>
#include <vector>

namespace olv::install {

// Whether a running process has the executable name `name` (ASCII letters compared
// without regard to case; a full path matches by its file-name part or as a whole).
bool ProcessExists(platform::Processes& processes, const std::string& name);
// The same over the executable names of one snapshot of the running processes.
bool ProcessExists(const std::vector<std::string>& snapshot, const std::string& name);
// The id of a running process of that executable name (the same comparison), if one runs.
std::optional<long> RunningProcessId(platform::Processes& processes, const std::string& name);

} // namespace olv::install
