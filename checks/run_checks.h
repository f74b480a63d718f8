#pragma once
// The checks before a run: whether the run the chosen options describe can succeed, before
// anything is touched. The same checks serve "Verificar antes" (every line) and the start of
// "Instalar" (only what fails).
#include "model/install_view.h"

#include <optional>
#include <string>
#include <vector>

namespace olv::checks {

// A package the run will fetch (unless present) and extract.
struct PlannedPackage {
    std::string ftpFolder;
    std::string file;
    std::string fetchFolder;               // full path, ending in a backslash
    std::vector<std::string> destinations; // full paths
};

// What the chosen options will do, as the window's fields and boxes say it.
struct RunPlan {
    std::string installRoot;
    std::optional<std::string> serverLetter; // set for a workstation
    bool installsMiddleware = true;          // the middleware setup runs, registering its driver
    std::vector<PlannedPackage> packages;
};

// What "Instalar" would do with the window as it is now.
RunPlan PlanFor(model::InstallView& view);

// The packages of the steps that will run (by their numbers), in the run's order.
std::vector<PlannedPackage> PlannedPackages(const std::string& installRoot, const std::vector<int>& steps);

// Ok: nothing wrong. Warning: the run goes on, the line says what to watch. Blocking: the run
// would be pointless; it does not start unless the technician says so.
enum class Severity { Ok, Warning, Blocking };

struct CheckOutcome {
    Severity severity;
    std::string line; // "*** ..." unless Ok
};

std::vector<CheckOutcome> RunChecks(model::RunContext& run, const RunPlan& plan);

// The step that runs the middleware setup.
inline constexpr int kMiddlewareSetupStep = 4;

// The driver the middleware setup registers, which the data source needs.
inline constexpr char kMiddlewareDriver[] = "CONNX32";

} // namespace olv::checks
