#pragma once
// Whether the program's standard streams are terminals (colours and progress are for people).
namespace olv::platform {

bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

} // namespace olv::platform
