#pragma once
// The installation run behind "Instalar": steps 0 to 23 in a fixed order, each read and
// gated when it is reached.
#include "install/steps.h"
#include "model/install_view.h"
#include "platform/run_lock.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olv::install {

// The computer's name, cut to 20 characters, and its public address.
std::string IdentificationLine(const std::string& computerName, const std::string& address);

// Abandoned: the user closed the window during the run. Interrupted: the program was told to
// stop from outside; the run said so and saved its log. Busy: another run of the program holds
// the installation; nothing was done.
enum class RunOutcome { Completed, Aborted, Abandoned, Interrupted, Busy };

// Whether the overall gauge steps after a step: never, always, or only when the step ran.
enum class GaugeStep { None, Always, WhenRun };

// One step of the run, steps 1 to 22; the start (0) and the completion (23) frame them.
struct Step {
    int number;
    std::function<bool(model::InstallView&)> gate; // read when the step is reached
    std::function<bool(model::InstallView&)> work; // false aborts the run
    GaugeStep gauge;
};

// The steps in their order, each with the option that gates it.
std::vector<Step> StepTable();

class InstallationRun {
public:
    explicit InstallationRun(model::InstallView& form, std::vector<Step> steps = StepTable())
        : form_(form), steps_(std::move(steps)) {}
    RunOutcome Execute();
    // Where the run saved its log; empty when it saved none.
    const std::string& SavedLog() const { return log_.saved; }
    // Whether the log reached the maker's server; nullopt when no upload was tried.
    std::optional<bool> LogUploaded() const { return log_.uploaded; }

    // Waits until no process of that file name runs, one pass a second, 1000 passes at most.
    // True when the technician stopped waiting: the program may still be running.
    static bool WaitForProgram(model::InstallView& form, const std::string& fileName);

private:
    bool Start();
    void Identify();
    void StepGauge2();
    RunOutcome Leave();

    model::InstallView& form_;
    LogOutcome log_;
    std::vector<Step> steps_;
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<platform::HeldLock> lock_; // the installation's, for the whole run
};

} // namespace olv::install
