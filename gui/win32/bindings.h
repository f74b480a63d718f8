#pragma once
// Binds a window to each control's model: a change of the model redraws the window, and what
// the user does to the window goes to the model as one call.
#include "gui/win32/look.h"
#include "model/form_model.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace olv::winui {

class Bindings : public model::ControlObserver {
public:
    // `tooltips` is the window's tooltip control.
    Bindings(model::FormModel& form, Look& look, HWND tooltips);
    ~Bindings() override;
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;

    // Each makes the window of one control inside `parent` at `area` and binds it.
    HWND Label(model::Label& model, HWND parent, RECT area, DWORD align = SS_LEFT);
    HWND Edit(model::Edit& model, HWND parent, RECT area);
    HWND CheckBox(model::CheckBox& model, HWND parent, RECT area);
    HWND Button(model::Button& model, HWND parent, RECT area);
    // A coloured panel with one radio button per item, in the group's columns.
    HWND RadioGroup(model::RadioGroup& model, HWND parent, RECT area);
    HWND Gauge(model::Gauge& model, HWND parent, RECT area);
    HWND ListBox(model::ListBox& model, HWND parent, RECT area);
    // A label whose caption always shows whole on one line: its font is made smaller where the
    // face drawn is wider than the one asked for.
    HWND OneLineLabel(model::Label& model, HWND parent, RECT area, DWORD align);
    HWND Panel(model::Panel& model, HWND parent, RECT area);

    // Binds a window made elsewhere; `refresh` redraws what is particular to that kind of
    // control. A window that draws its own fonts (the log) takes none from here.
    void Bind(model::Control& model, HWND window, std::function<void()> refresh = {}, bool setFont = true);
    // What a click or a change of the window does (WM_COMMAND's notification code).
    void OnCommand(HWND window, std::function<void(WORD)> action);
    // The user's click on a button of any kind, performed as one action on the model.
    void OnClick(HWND window, std::function<void()> action);
    // Runs what the user asked for. An error that no step caught ends the action, and the
    // window shows its message.
    void Perform(const std::function<void()>& action) const;

    // WM_COMMAND from a child window; false when none of ours sent it.
    bool Command(HWND window, WORD code);
    // WM_CTLCOLOR* of a child window: sets the colours in `dc` and returns the background's brush,
    // or null when the window keeps the system's colours.
    HBRUSH Colors(HWND window, HDC dc);
    // The colour behind controls without a background of their own inside `parent`.
    void SetBackdrop(HWND parent, COLORREF color) { backdrops_[parent] = color; }
    // A plain area of one colour inside `parent`, behind the controls made after it.
    HWND Fill(HWND parent, RECT area, COLORREF color);
    // Puts the panels and coloured areas behind the controls that lie on them.
    void SendBackdropsBack();
    // Runs `action` after each redraw of the control's window (a layout that depends on it).
    void AfterChange(const model::Control& model, std::function<void()> action) { after_[&model] = std::move(action); }
    // The background behind one control drawn over a band of another colour.
    void SetBehind(const model::Control& model, COLORREF color) { behind_[&model] = color; }

    // The window of a control by the control's name; null when it has none.
    HWND WindowOf(const std::string& name) const;
    // The radio buttons of a radio group, in item order.
    const std::vector<HWND>& RadioItems(const model::RadioGroup& model) { return radios_[&model]; }

    void ControlChanged(const model::Control& control) override;

private:
    struct Binding {
        HWND window;
        std::function<void()> refresh;
        bool setFont;
    };
    HWND Make(const wchar_t* windowClass, DWORD style, HWND parent, RECT area);
    void Refresh(const model::Control& control, const Binding& binding);
    void SetTooltip(HWND window, const std::vector<std::string>& lines);

    model::FormModel& form_;
    Look& look_;
    HWND tooltips_;
    bool refreshing_ = false; // a window changed from the model reports no user change
    std::unordered_map<const model::Control*, Binding> bindings_;
    std::unordered_map<HWND, const model::Control*> owners_;
    std::unordered_map<HWND, std::function<void(WORD)>> commands_;
    std::unordered_map<HWND, COLORREF> backdrops_;
    std::unordered_map<const model::Control*, COLORREF> behind_;
    std::unordered_map<const model::RadioGroup*, std::vector<HWND>> radios_;
    std::unordered_map<HWND, std::wstring> tips_;
    std::unordered_map<HWND, COLORREF> fills_;
    std::vector<HWND> backdropWindows_;
    std::unordered_map<const model::Control*, std::function<void()>> after_;
};

} // namespace olv::winui
