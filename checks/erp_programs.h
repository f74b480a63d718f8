#pragma once
// ERP programs of an installation that are running now: their files would be replaced, or
// found different, while in use.
#include "platform/platform.h"

#include <string>
#include <vector>

namespace olv::checks {

// The program names (".exe" entries) of the packages present under `installRoot`, and the
// programs the package table expects, each once.
std::vector<std::string> ErpProgramNames(platform::Platform& os, const std::string& installRoot);

// Those of `names` that a running process has, in the order of `names`.
std::vector<std::string> RunningPrograms(platform::Processes& processes, const std::vector<std::string>& names);

} // namespace olv::checks
