#pragma once
// What every window does around the form's own handlers, whatever its toolkit: closing while a
// run is in progress, the end of a run, and a stop requested from outside. The view only acts
// on the answers.
#include "app/form.h"

#include <functional>

namespace olv::app {

class WindowFlow {
public:
    explicit WindowFlow(TForm1& form) : form_(form) {}

    // The close box, "Fechar" or the system asks the window to close: whether it closes now.
    // A close agreed to during a run waits for the run's handler to return.
    bool MayClose();

    // The same for a window that asks the close question without waiting for the answer, so
    // that the run goes on behind it: Ask means show kCloseQuestion and pass the answer to
    // CloseAnswered. Only one question is open at a time.
    enum class CloseRequest { Close, Keep, Ask };
    CloseRequest RequestClose();
    // Whether the window closes now, after that answer.
    bool CloseAnswered(bool yes);
    // RequestClose with the question asked through the form's host: whether the window closes
    // now. `closeAfterAnswer` closes it when an answer given later allows that.
    bool Closing(std::function<void()> closeAfterAnswer);

    // After the handler of "Instalar" has returned: whether a close agreed to meanwhile is due
    // now (the form's closing work is then done already).
    bool RunEnded();

    enum class Stop { None, CloseNow, CloseAfterRun };
    // A stop requested from outside leaves the run as closing the window does, without asking.
    Stop CheckStopRequest();

private:
    // The form's closing work, once, however many times the view asks to close.
    bool CloseForm();

    TForm1& form_;
    bool closeAfterRun_ = false;
    bool asking_ = false;
    bool closed_ = false;
};

} // namespace olv::app
