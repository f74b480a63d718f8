#include "app/window_flow.h"

namespace olv::app {

bool WindowFlow::MayClose() {
    if (closeAfterRun_) // agreed to already: never asked again
        return form_.RunInProgress() ? false : CloseForm();
    if (!form_.FormCloseQuery())
        return false;
    if (form_.RunInProgress()) {
        // The run is still on the stack: it stops at its next step, and the window closes when
        // its handler returns.
        closeAfterRun_ = true;
        return false;
    }
    return CloseForm();
}

WindowFlow::CloseRequest WindowFlow::RequestClose() {
    if (asking_)
        return CloseRequest::Keep;
    // Nothing to ask: no run, or a close agreed to already.
    if (closeAfterRun_ || !form_.RunInProgress())
        return MayClose() ? CloseRequest::Close : CloseRequest::Keep;
    asking_ = true;
    return CloseRequest::Ask;
}

bool WindowFlow::CloseAnswered(bool yes) {
    asking_ = false;
    if (!form_.CloseQuestionAnswered(yes))
        return false;
    if (form_.RunInProgress()) {
        closeAfterRun_ = true;
        return false;
    }
    return CloseForm();
}

bool WindowFlow::Closing(std::function<void()> closeAfterAnswer) {
    const CloseRequest request = RequestClose();
    if (request == CloseRequest::Ask) {
        form_.Host().Ask(TForm1::kCloseQuestion, [this, closeAfterAnswer = std::move(closeAfterAnswer)](bool yes) {
            if (CloseAnswered(yes))
                closeAfterAnswer();
        });
    }
    return request == CloseRequest::Close;
}

bool WindowFlow::RunEnded() {
    // An aborted run, or one refused for another's, leaves lines that no painting reached.
    if (form_.LastRunOutcome() == LastRun::Aborted || form_.LastRunOutcome() == LastRun::Busy)
        form_.PintaPalavras();
    if (!closeAfterRun_ || form_.RunInProgress())
        return false;
    // Done here, whichever way the view then closes its window.
    return CloseForm();
}

bool WindowFlow::CloseForm() {
    if (!closed_)
        form_.FormClose();
    closed_ = true;
    return true;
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
