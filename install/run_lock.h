#pragma once
// One run per installation: a run, and a maintenance action that writes, holds the lock of the
// ERP folder until it ends; a second one is refused with the holder's computer and process.
#include "model/run_context.h"
#include "platform/run_lock.h"

#include <memory>
#include <optional>
#include <string>

namespace olv::install {

// The ERP folder's lock file, beside the folders the run creates.
inline constexpr const char* kLockFile = "OLVAXEN\\instalador.lock";

// Takes the lock of the installation under `root` (the run's root, "C:\"). Once it is held, no
// other run of the program writes there, and the temporary files a killed run left are removed.
// Fails with the "*** " line to log when another run holds it or the lock cannot be taken.
Result<std::unique_ptr<platform::HeldLock>> LockInstallation(model::RunContext& run, const std::string& root);

// The line LockInstallation gives when another run holds the installation under `root`; nullopt
// when none does. Asks without keeping the lock and without making its file: for the checks
// before a run, which say nothing else of an installation another run is writing.
std::optional<std::string> BusyLine(model::RunContext& run, const std::string& root);

} // namespace olv::install
