#include "platform/win32/windows_api.h"

#include "platform/terminal.h"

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

} // namespace olv::platform
