#include "platform/win32/windows_api.h"

#include "platform/terminal.h"

#include <cstdlib>

namespace olv::platform {
namespace {

// A console, not a pipe or a file.
bool IsConsole(DWORD stream) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(stream), &mode) != 0;
}

// The program writes UTF-8; a console shows it as such from the start.
[[maybe_unused]] const bool kConsoleSpeaksUtf8 = ::SetConsoleOutputCP(CP_UTF8) != 0;

} // namespace

bool StandardOutputIsTerminal() {
    return IsConsole(STD_OUTPUT_HANDLE);
}
bool StandardErrorIsTerminal() {
    return IsConsole(STD_ERROR_HANDLE);
}

// A console that takes colour sequences: Windows 10 and later, once asked to.
bool TerminalIsCapable() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return ::GetConsoleMode(output, &mode) &&
           ::SetConsoleMode(output, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

bool ColoursRefused() {
    const char* value = std::getenv("NO_COLOR");
    return value && value[0] != '\0';
}

} // namespace olv::platform
