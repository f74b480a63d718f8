#include "app/window_flow.h"

namespace olv::app {

bool WindowFlow::MayClose() {
    if (closeAfterRun_ && form_.RunInProgress())
        return false; // already agreed to; the run is on its way out
    if (!form_.FormCloseQuery())
        return false;
    if (form_.RunInProgress()) {
        // The run is still on the stack: it stops at its next step, and the window closes when
        // its handler returns.
        closeAfterRun_ = true;
        return false;
    }
    form_.FormClose();
    return true;
}

bool WindowFlow::RunEnded() {
    // An aborted run, or one refused for another's, leaves lines that no painting reached.
    if (form_.LastRunOutcome() == LastRun::Aborted || form_.LastRunOutcome() == LastRun::Busy)
        form_.PintaPalavras();
    return closeAfterRun_ && !form_.RunInProgress();
}

WindowFlow::Stop WindowFlow::CheckStopRequest() {
    const auto stop = form_.Os().system.PendingStop();
    if (!stop)
        return Stop::None;
    if (!form_.RunInProgress())
        return Stop::CloseNow;
    form_.RequestStop(stop->name);
    closeAfterRun_ = true;
    return Stop::CloseAfterRun;
}

} // namespace olv::app
