#pragma once
#include "platform/processes.h"

#include <string>

namespace olv::install {

// Whether a running process has the executable name `name` (ASCII letters compared
// without regard to case; a full path matches by its file-name part or as a whole).
bool ProcessExists(platform::Processes& processes, const std::string& name);

} // namespace olv::install
