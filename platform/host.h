#pragma once
// What a front end (the window or the unattended mode) does for the core.
#include <functional>
#include <string>

namespace olv::platform {

class Host {
public:
    virtual ~Host() = default;
    // Handles pending user events (clicks, repaints) and returns.
    virtual void ProcessMessages() = 0;
    // A pause of `ms` milliseconds during which the front end stays alive.
    virtual void Pause(int ms) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual bool Confirm(const std::string& text) = 0;
    // The question of Confirm; a window shows it without waiting for the answer, so that a run
    // goes on behind it, and gives the answer to `answered` later.
    virtual void Ask(const std::string& text, std::function<void(bool)> answered) { answered(Confirm(text)); }
    // Asks the window to close, as its close box does.
    virtual void CloseWindow() = 0;
};

} // namespace olv::platform
