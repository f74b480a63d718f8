#pragma once
// The Qt front end. No Qt type appears here, so the program's entry needs no Qt header.
#include "platform/platform.h"
#include "platform/settings.h"

#include <string>

namespace olv::qt {

// Runs the main window until it closes; returns the program's exit status.
int RunWindow(int& argc, char** argv, const Settings& settings, platform::Platform& os);
// Shows one error message in a box (for a start that cannot go on) and returns.
void ShowStartupError(int& argc, char** argv, const std::string& text);

} // namespace olv::qt
