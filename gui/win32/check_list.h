#pragma once
// The check list: a tick box per item, in two columns filled one after the other, as the other
// window shows it. When shown it lies in front of the lower panel's other controls, over the
// larger part of the panel above or below the button that shows and hides it, so that button
// stays reachable; when hidden, what lay under it is drawn again.
#include "model/controls.h"
#include "platform/win32/windows_api.h"

namespace olv::winui {

class CheckListView {
public:
    CheckListView(model::CheckListBox& model, HWND parent);
    HWND Window() const { return window_; }
    // Draws the model's rows and ticks again.
    void Refresh();
    // Where the list lies: the larger part of `panel` above or below `toggle` (parent coordinates).
    void Place(RECT panel, RECT toggle);
    // A tick changed by the user goes to the model.
    void Notified(const NMHDR& header);

private:
    void RedrawUnder();
    // Two columns of whole rows in the area given: the list as tall as its rows, as wide as the area.
    void Arrange();

    model::CheckListBox& model_;
    HWND window_;
    bool refreshing_ = false;
    RECT area_{};
};

} // namespace olv::winui
