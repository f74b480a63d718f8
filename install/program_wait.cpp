// The run's wait for a setup program: one pass a second until no process of its file name
// runs, 1000 passes at most. Meanwhile the window says what it waits for (the program, its
// process id, how long so far) and offers "Parar de esperar", which ends the wait as the end
// of the passes would, with a line that says so, and tells its caller so.
#include "install/installation_run.h"
#include "install/process_exists.h"
#include "model/time_text.h"

#include <optional>

namespace olv::install {
namespace {

constexpr int kWaitPasses = 1000;
constexpr int kPassMilliseconds = 1000;

std::string Waited(const std::string& program, std::optional<long> id) {
    return id && *id > 0 ? program + " (processo " + std::to_string(*id) + ")" : program;
}

} // namespace

bool InstallationRun::WaitForProgram(model::InstallView& form, const std::string& fileName) {
    auto& clock = form.Os().clock;
    const auto started = clock.Steady();
    std::optional<long> id = RunningProcessId(form.Os().processes, fileName);
    const auto show = [&] {
        form.WaitLine().SetCaption("Aguardando " + Waited(fileName, id) + " há " + model::ElapsedSince(clock, started));
    };
    form.stopWaiting = false; // a press before this wait is not for it
    form.DownloadGauge().SetMaxValue(kWaitPasses - 1);
    form.DownloadGauge().SetProgress(0);
    show();
    form.WaitLine().SetVisible(true);
    form.StopWaitingButton().SetVisible(true);
    bool stopped = false;
    for (int pass = 0; pass < kWaitPasses; ++pass) {
        form.Pause(kPassMilliseconds);
        form.DownloadGauge().AddProgress(1);
        form.PintaPalavras();
        const std::optional<long> running = RunningProcessId(form.Os().processes, fileName);
        if (!running || form.Abandoning())
            break;
        if (form.stopWaiting) {
            form.Log("Parei de esperar " + Waited(fileName, id) + " após " + model::ElapsedSince(clock, started) +
                     "; a instalação continua.");
            stopped = true;
            break;
        }
        id = running; // another process of that name may be the one left
        show();
    }
    form.WaitLine().SetVisible(false);
    form.StopWaitingButton().SetVisible(false);
    form.stopWaiting = false;
    form.DownloadGauge().SetMaxValue(0);
    return stopped;
}

} // namespace olv::install
