#pragma once
// Whether the program's standard streams are terminals (colours and progress are for people).
namespace olv::platform {

bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();
// The terminal can do more than print: it names its kind, and not as "dumb".
bool TerminalIsCapable();
// The user asked for no colours (NO_COLOR set and not empty).
bool ColoursRefused();

} // namespace olv::platform
