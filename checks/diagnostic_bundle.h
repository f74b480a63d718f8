#pragma once
// "Pacote de diagnóstico": one zip of what support asks for when a site calls (saved logs,
// settings files, the data source's entries, running ERP programs, free space, version and
// computer), with every password masked, saved beside the run logs and uploaded as they are.
#include "model/run_context.h"

#include <string>

namespace olv::checks {

// How many of the newest saved run logs go into the bundle.
inline constexpr size_t kLogsInBundle = 3;

// Builds the bundle's bytes for the installation under `installRoot`.
std::string DiagnosticBundle(model::RunContext& run, const std::string& installRoot);

// Writes the bundle into `installRoot`olvaxen\tmp\ and uploads it; logs where it went. The
// saved path, empty when it could not be written.
std::string SaveDiagnosticBundle(model::RunContext& run, const std::string& installRoot);

} // namespace olv::checks
