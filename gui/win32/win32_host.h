#pragma once
// What the window does for the core: pumping messages, pauses that keep the window alive,
// message boxes, closing.
#include "platform/host.h"
#include "platform/win32/windows_api.h"

#include <functional>

namespace olv::winui {

class Win32Host : public platform::Host {
public:
    // The window that message boxes belong to and that CloseWindow closes. `beforeEvents` brings
    // the view up to the model's state that no notification carries.
    void Attach(HWND window, std::function<void()> beforeEvents);

    void ProcessMessages() override;
    void Pause(int ms) override;
    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    // The question of Confirm, shown without waiting for its answer: the run goes on behind it.
    void Ask(const std::string& text, std::function<void(bool)> answered);
    void CloseWindow() override;

private:
    // The window, or the question open over it.
    HWND BoxOwner() const;

    HWND window_ = nullptr;
    std::function<void()> beforeEvents_;
};

// Hands one message to its window; keys that move between controls (Tab) move the focus.
void Dispatch(MSG& message);
// Dispatches every message waiting for this thread. A quit request seen on the way is put back
// for the loop that waits for it.
void PumpMessages();
// The message box this thread shows now; null when none.
HWND OpenMessageBox();

} // namespace olv::winui
