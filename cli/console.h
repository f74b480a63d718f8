#pragma once
// The unattended front end: the log goes to standard output as it grows, progress to
// standard error, message boxes become log lines.
#include "app/form.h"
#include "cli/options.h"

namespace olv::cli {

class ConsoleHost : public platform::Host {
public:
    void Attach(model::FormModel* form) { form_ = form; }
    // No window to keep alive: only a stop request from outside is looked for.
    void ProcessMessages() override;
    // Sleeps in short slices, so that a stop request ends the pause.
    void Pause(int ms) override;
    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    void CloseWindow() override { closeRequested = true; }
    bool closeRequested = false;

private:
    model::FormModel* form_ = nullptr;
};

// Applies the options to the window's model and presses the buttons; returns the exit status.
int RunUnattended(const Options& options, app::TForm1& form, ConsoleHost& host);

} // namespace olv::cli
