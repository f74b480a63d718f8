#pragma once
// The window front end the program's entry starts. Each toolkit folder under gui/ implements
// it and the build links one, so the entry names no toolkit and includes none.
#include "platform/platform.h"
#include "platform/settings.h"

#include <string>

namespace olv::gui {

// Runs the main window until it closes; returns the program's exit status.
int RunWindow(int& argc, char** argv, const Settings& settings, platform::Platform& os);
// Shows one error message in a box (for a start that cannot go on) and returns.
void ShowStartupError(int& argc, char** argv, const std::string& text);

} // namespace olv::gui
