#pragma once
// What an unattended invocation leaves behind besides its log: a short summary for the
// technician at the terminal (never part of the run log), and a JSON result for scripts.
#include "app/form.h"
#include "cli/options.h"
#include "platform/clock.h"

#include <optional>
#include <string>
#include <vector>

namespace olv::cli {

struct RunResult {
    platform::LocalTime start, end;
    long long elapsedSeconds = 0;
    std::vector<std::string> failureLines; // the lines beginning "*** "
    std::string savedLog;                  // as a Windows path; empty when no log was saved
    std::string savedLogHere;              // the same file on this host
    std::optional<bool> logUploaded;       // sent to the maker's server; nullopt when not tried
    bool aborted = false;
    bool busy = false;          // another run held the installation
    bool refused = false;       // the checks before the run stopped it
    bool restartNeeded = false; // a setup program asked for a restart of the computer
    bool ran = false;           // "Instalar" was pressed
    int exitStatus = kCompleted;
};

// Adds one run of "Instalar" to the result: an aborted run is kept even when a later one
// completes; the log is the last run's.
void NoteRun(RunResult& result, bool aborted, const std::string& savedLog, const std::string& savedLogHere,
             std::optional<bool> logUploaded);

// The exit status: a stop request's own, else aborted, else whether any failure line was written.
int ExitStatusOf(const RunResult& result, std::optional<int> stopStatus);

// The lines from `first` on that report a failure.
std::vector<std::string> FailureLines(const model::RunLog& log, size_t first);

// A few lines: elapsed time, number of failure lines, where the log is or why there is none.
std::string SummaryText(const RunResult& result, const platform::LocaleFormat& locale);

// Version, computer, the choices the buttons were pressed with, start and end, failure lines,
// the saved log and the exit status.
std::string ResultJson(const RunResult& result, app::TForm1& form, const Options& options);

} // namespace olv::cli
