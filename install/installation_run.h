#pragma once
// The installation run behind "Instalar": steps 0 to 23 in a fixed order, each read and
// gated when it is reached.
#include "app/form_model.h"

#include <chrono>

namespace olv::install {

// The computer's name, cut to 20 characters, and its public address.
std::string IdentificationLine(const std::string& computerName, const std::string& address);

enum class RunOutcome { Completed, Aborted, Abandoned };

class InstallationRun {
public:
    explicit InstallationRun(app::FormModel& form) : form_(form) {}
    RunOutcome Execute();

    // Waits until no process of that file name runs, one pass a second, 1000 passes at most.
    static void WaitForProgram(app::FormModel& form, const std::string& fileName);

private:
    void Start();
    void Identify();
    void StepGauge2();

    app::FormModel& form_;
    std::chrono::steady_clock::time_point started_;
};

} // namespace olv::install
