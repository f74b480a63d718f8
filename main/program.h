#pragma once
// The program's entry, shared by its executables: each names how it opens the window.
#include "gui/window.h"

#include <functional>
#include <string>

namespace olv {

struct WindowFrontEnd {
    // The window in this program (gui/window.h).
    std::function<int(int&, char**, const Settings&, platform::Platform&, const gui::CommandLineChoices&, int)> run;
    std::function<void(int&, char**, const std::string&)> showStartupError;
    // Set instead when the window lives in another program: hands it the whole command line
    // (`program` is this program's own path) and returns only when it could not be started.
    std::function<int(const std::string& program, char** argv)> elsewhere;
};

// Runs the program for its command line; its exit status.
int RunProgram(int argc, char** argv, const WindowFrontEnd& window);

} // namespace olv
