#pragma once
// The command line of the installer.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olv::cli {

// A stop requested from outside ends the program with 128 + the signal's number (130, 143).
enum ExitStatus {
    kCompleted = 0,             // the run (or every press) was carried out, no line reports a failure
    kAborted = 1,               // the installation run aborted
    kUsage = 2,                 // bad command line or settings file, or a start that cannot be made
    kCompletedWithFailures = 3, // carried out, but lines beginning "*** " report failures
    kChecksFailed = 4,          // the checks before the run found it pointless; nothing was touched
    kInstallationBusy = 5,      // another run of this program holds the installation
    kResultNotWritten = 6,      // carried out without failure lines, but the --resultado file could not be written
};

struct Options {
    bool help = false;
    bool version = false;
    bool unattended = false;
    std::string settingsFile;
    std::optional<std::string> root, letter, server;
    bool reinstall = false;
    bool station = false;
    // Check boxes to set, by caption, in the order given: (caption, checked).
    std::vector<std::pair<std::string, bool>> boxes;
    // Button captions to press in order; empty means "Instalar".
    std::vector<std::string> presses;
    // Where the result of the unattended mode is written as JSON.
    std::optional<std::string> resultFile;
    // Print the site's table of results instead of pressing anything.
    bool situation = false;
    // The run starts even when the checks before it find it pointless.
    bool despiteChecks = false;
};

// False with a message in `error` for a malformed command line.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
// The first option given that only the unattended mode takes ("--press"); empty when none.
std::string UnattendedOnlyOption(const Options& options);
// The help for the program as it was started (`program`: its name as the help shows it).
std::string HelpText(const std::string& program = "instalador");
// The name the help shows for the program started as `started` (its path or name as typed):
// the file name alone, quoted when it holds a blank; "instalador" when unknown.
std::string ProgramNameForHelp(const std::string& started);
std::string VersionText();

} // namespace olv::cli
