#pragma once
// Programs the maintenance buttons start and leave running.
#include "model/run_context.h"

#include <string>
#include <vector>

namespace olv::tools {

// Starts a program (a Windows path) or a Windows tool ("regedit.exe") without waiting for it,
// each argument handed over as it is. A tool this host has no equivalent of, and a start that
// fails, are one log line each; nothing else happens.
void StartProgram(model::RunContext& run, const std::string& file, const std::vector<std::string>& arguments = {});

} // namespace olv::tools
