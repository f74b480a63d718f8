#pragma once
// Runs a shell command on a pseudo-terminal, as a technician at a terminal runs it: standard
// output and standard error are both the terminal, so what the program prints to each arrives
// in one stream in the order a screen would show it.
#include <string>

namespace olv::test {

struct TerminalRun {
    int status = -1;    // the exit status; -1 when the command did not exit normally
    std::string output; // every byte the terminal received, escape sequences included
};

TerminalRun RunOnTerminal(const std::string& command);

} // namespace olv::test
