#pragma once
// What the window does for the core: pumping events, pauses that keep the window alive,
// message boxes, closing.
#include "platform/host.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace olv::qt {

class QtHost : public platform::Host {
public:
    // The window that message boxes belong to and that CloseWindow closes. `beforeEvents` brings
    // the view up to the model's state that no notification carries.
    void Attach(QWidget* window, std::function<void()> beforeEvents);

    void ProcessMessages() override;
    void Pause(int ms) override;
    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    // The same question without waiting for the answer: `answered` gets it ("Sim": true; a box
    // closed otherwise: false) while the caller goes on.
    void Ask(const std::string& text, std::function<void(bool)> answered) override;
    void CloseWindow() override;

private:
    QPointer<QWidget> window_;
    std::function<void()> beforeEvents_;
};

} // namespace olv::qt
