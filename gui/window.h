#pragma once
// The window front end the program's entry starts. Each toolkit folder under gui/ implements
// it and the build links one, so the entry names no toolkit and includes none.
#include "platform/platform.h"
#include "platform/settings.h"

#include <functional>
#include <optional>
#include <string>

namespace olv::app {
class TForm1;
}

namespace olv::gui {

// What the command line asks of the window: the names it uses are checked before the window
// shows, its choices fill the fields and boxes once the window is shown.
struct CommandLineChoices {
    // Why the command line cannot be used with this window; nothing when it can.
    std::function<std::optional<std::string>(app::TForm1&)> check;
    std::function<void(app::TForm1&)> fill;
};

// Runs the main window until it closes; returns the program's exit status: 0, or the status of
// a stop requested from outside. When the check refuses, shows why and returns `refused`.
int RunWindow(int& argc, char** argv, const Settings& settings, platform::Platform& os,
              const CommandLineChoices& choices, int refused);
// Shows one error message in a box (for a start that cannot go on) and returns.
void ShowStartupError(int& argc, char** argv, const std::string& text);

} // namespace olv::gui
