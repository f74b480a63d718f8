#pragma once
// The command line of the installer.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olv::cli {

enum ExitStatus {
    kCompleted = 0, // the run (or every press) was carried out
    kAborted = 1,   // the installation run aborted
    kUsage = 2,     // bad command line or settings file
};

struct Options {
    bool help = false;
    bool unattended = false;
    std::string settingsFile;
    std::optional<std::string> root, letter, server;
    bool reinstall = false;
    bool station = false;
    // Check boxes to set, by caption, in the order given: (caption, checked).
    std::vector<std::pair<std::string, bool>> boxes;
    // Button captions to press in order; empty means "Instalar".
    std::vector<std::string> presses;
};

// False with a message in `error` for a malformed command line.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string HelpText();

} // namespace olv::cli
