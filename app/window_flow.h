#pragma once
// What every window does around the form's own handlers, whatever its toolkit: closing while a
// run is in progress, the end of a run, and a stop requested from outside. The view only acts
// on the answers.
#include "app/form.h"

namespace olv::app {

class WindowFlow {
public:
    explicit WindowFlow(TForm1& form) : form_(form) {}

    // The close box, "Fechar" or the system asks the window to close: whether it closes now.
    // A close agreed to during a run waits for the run's handler to return. The question, when
    // one is due, is asked through the host and holds the run until it is answered.
    bool MayClose();

    // The same for a window that asks without holding the run: Ask means the view shows
    // TForm1::kCloseQuestion, lets the run go on behind it and hands the answer to Answered.
    enum class Close { Now, Ask, Later };
    Close CloseRequested();
    // Whether the window closes now; a close agreed to during a run waits for its end.
    bool Answered(bool agreed);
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
    bool closed_ = false;
    bool asking_ = false;
};

} // namespace olv::app
