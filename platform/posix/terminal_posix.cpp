#include "platform/terminal.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace olv::platform {

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}
bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool TerminalIsCapable() {
    const char* term = std::getenv("TERM");
    return term && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

bool ColoursRefused() {
    const char* value = std::getenv("NO_COLOR");
    return value && value[0] != '\0';
}

} // namespace olv::platform
