#pragma once
// The setup programs the run starts and waits for (the middleware's and the report runtime's):
// started so that their exit code can be read once the wait is over, and that code said in one
// line. The wait itself still watches the process list.
#include "model/install_view.h"

#include <memory>
#include <string>

namespace olv::install {

// Installer exit codes with a meaning of their own.
inline constexpr long kRestartRequired = 3010;
inline constexpr long kRestartStarted = 1641;
inline constexpr long kAnotherInstallation = 1618;
inline constexpr long kCancelledByUser = 1602;

// The setup program the run started and waits for, kept so that its exit code can be read, and
// how it was started, for the one more start another installation in progress asks for. Kept in
// the run's memory: a new run does not read the end of one an earlier run left.
struct SetupInProgress {
    std::unique_ptr<platform::StartedProgram> program;
    std::string path, arguments, workingFolder;
};

// The line for a setup program's end: empty for 0 (nothing more to say).
std::string SetupEndLine(const std::string& program, const platform::ProgramEnd& end);

// Starts the setup program and keeps it; a start that fails is one line,
// "*** Não consegui executar <program>: <reason>", and false.
bool StartSetup(model::InstallView& form, const std::string& path, const std::string& arguments,
                const std::string& workingFolder);

// After the wait for `waitName`: the kept program's end, in one line when it needs one. Another
// installation in progress (1618) gets one more start and wait. A restart asked for is kept in
// the view for the run's summary.
void ReadSetupEnd(model::InstallView& form, const std::string& waitName);

} // namespace olv::install
