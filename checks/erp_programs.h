#pragma once
// ERP programs of an installation that are running now: their files would be replaced, or
// found different, while in use.
#include "model/run_context.h"
#include "platform/platform.h"

#include <string>
#include <vector>

namespace olv::checks {

// The program names (".exe" entries) of the packages present under `installRoot`, and the
// programs the package table expects, each once. The window is answered between packages: the
// directory of a package of thousands of entries takes tens of milliseconds to read.
std::vector<std::string> ErpProgramNames(model::RunContext& run, const std::string& installRoot);

// Those of `names` that a running process has, in the order of `names`.
std::vector<std::string> RunningPrograms(platform::Processes& processes, const std::vector<std::string>& names);

} // namespace olv::checks
