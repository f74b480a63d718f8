#pragma once
// "Reparar": the verification, then only what differs brought back. A package missing or damaged
// is fetched first; then only the missing or different entries are extracted again, through the
// same durable extraction as a run's (an older file stays whole when a write fails).
#include "model/run_context.h"

#include <cstddef>
#include <string>

namespace olv::checks {

struct RepairSummary {
    std::size_t restored = 0;   // files that match their package now
    std::size_t unrestored = 0; // files that still differ
    std::size_t fetched = 0;    // packages fetched again
    bool Healthy() const { return unrestored == 0; }
};

// Repairs the packages' files under `installRoot`; one line per package and a summary line.
// The shortcuts, the data source and the settings files are the caller's (they read the window).
RepairSummary RepairInstallation(model::RunContext& run, const std::string& installRoot);

} // namespace olv::checks
