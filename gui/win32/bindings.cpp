#include "gui/win32/bindings.h"

#include "gui/win32/gauge.h"
#include "platform/win32/wide.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

namespace olv::winui {
namespace {

using platform::win32::Narrow;
using platform::win32::Wide;

constexpr int kRadioInset = 6;

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetText(HWND window, const std::string& text) {
    if (const std::wstring wanted = Wide(text); TextOf(window) != wanted)
        SetWindowTextW(window, wanted.c_str());
}

} // namespace

Bindings::Bindings(model::FormModel& form, Look& look, HWND tooltips) : form_(form), look_(look), tooltips_(tooltips) {
    form_.SetObserver(this);
}

Bindings::~Bindings() {
    form_.SetObserver(nullptr);
}

HWND Bindings::Make(const wchar_t* windowClass, DWORD style, HWND parent, RECT area) {
    // Every control starts a group of its own, so that the arrow keys move only inside a radio group.
    return CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | style, area.left,
                           area.top, area.right - area.left, area.bottom - area.top, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void Bindings::Bind(model::Control& model, HWND window, std::function<void()> refresh, bool setFont) {
    owners_[window] = &model;
    const auto& binding =
        bindings_.insert_or_assign(&model, Binding{window, std::move(refresh), setFont}).first->second;
    Refresh(model, binding);
}

void Bindings::OnCommand(HWND window, std::function<void(WORD)> action) {
    commands_[window] = std::move(action);
}

void Bindings::OnClick(HWND window, std::function<void()> action) {
    OnCommand(window, [this, action = std::move(action)](WORD code) {
        if (code == BN_CLICKED)
            Perform(action);
    });
}

void Bindings::ControlChanged(const model::Control& control) {
    if (const auto it = bindings_.find(&control); it != bindings_.end())
        Refresh(control, it->second);
}

void Bindings::Refresh(const model::Control& control, const Binding& binding) {
    refreshing_ = true;
    HWND window = binding.window;
    if (binding.setFont)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(look_.Font(control.font)), FALSE);
    SetTooltip(window, control.hint);
    EnableWindow(window, control.Enabled());
    if (((GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0) != control.Visible())
        ShowWindow(window, control.Visible() ? SW_SHOWNA : SW_HIDE);
    if (binding.refresh)
        binding.refresh();
    InvalidateRect(window, nullptr, TRUE);
    refreshing_ = false;
    if (const auto it = after_.find(&control); it != after_.end())
        it->second();
}

void Bindings::SetTooltip(HWND window, const std::vector<std::string>& lines) {
    const std::wstring text = JoinLines(lines);
    auto& shown = tips_[window];
    if (text == shown || !tooltips_)
        return;
    const bool added = !shown.empty();
    shown = text;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(window);
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = shown.data();
    if (text.empty())
        SendMessageW(tooltips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    else
        SendMessageW(tooltips_, added ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Bindings::Perform(const std::function<void()>& action) const {
    try {
        action();
    } catch (const std::exception& error) {
        form_.Host().ShowMessage(error.what());
    }
}

bool Bindings::Command(HWND window, WORD code) {
    const auto it = commands_.find(window);
    if (it == commands_.end())
        return false;
    if (!refreshing_) {
        const auto action = it->second; // the action may bind windows again
        action(code);
    }
    return true;
}

HBRUSH Bindings::Colors(HWND window, HDC dc) {
    if (const auto fill = fills_.find(window); fill != fills_.end())
        return look_.Brush(fill->second);
    const auto owner = owners_.find(window);
    if (owner == owners_.end())
        return nullptr;
    const model::Control& control = *owner->second;
    const auto* edit = dynamic_cast<const model::Edit*>(&control);
    COLORREF back = GetSysColor(COLOR_BTNFACE);
    if (const auto own = OwnColor(control.background))
        back = *own;
    else if (const auto it = behind_.find(&control); it != behind_.end())
        back = it->second;
    else if (edit)
        back = GetSysColor(edit->readOnly ? COLOR_BTNFACE : COLOR_WINDOW);
    else if (const auto it = backdrops_.find(GetParent(window)); it != backdrops_.end())
        back = it->second;
    SetTextColor(dc, OwnColor(control.font.color).value_or(GetSysColor(COLOR_WINDOWTEXT)));
    SetBkColor(dc, back);
    return look_.Brush(back);
}

void Bindings::SendBackdropsBack() {
    for (HWND window : backdropWindows_)
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND Bindings::WindowOf(const std::string& name) const {
    for (const auto& [control, binding] : bindings_) {
        if (control->Name() == name)
            return binding.window;
    }
    return nullptr;
}

HWND Bindings::Label(model::Label& model, HWND parent, RECT area, DWORD align) {
    HWND label = Make(L"STATIC", SS_NOTIFY | SS_NOPREFIX | align, parent, area);
    Bind(model, label, [label, &model] { SetText(label, model.Caption()); });
    return label;
}

HWND Bindings::OneLineLabel(model::Label& model, HWND parent, RECT area, DWORD align) {
    HWND label = Make(L"STATIC", SS_NOTIFY | SS_NOPREFIX | align, parent, area);
    const int width = area.right - area.left;
    // After the model's own font is set: this one takes its place.
    Bind(model, label, [this, label, &model, width] {
        SetText(label, model.Caption());
        const HFONT font = look_.FontFitting(model.font, Wide(model.Caption()), width);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    });
    return label;
}

HWND Bindings::Edit(model::Edit& model, HWND parent, RECT area) {
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | ES_AUTOHSCROLL, area.left,
                                area.top, area.right - area.left, area.bottom - area.top, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    OnCommand(edit, [this, edit, &model](WORD code) {
        if (code == EN_CHANGE)
            Perform([edit, &model] { model.SetText(Narrow(TextOf(edit))); });
    });
    Bind(model, edit, [edit, &model] {
        SendMessageW(edit, EM_SETREADONLY, model.readOnly, 0);
        SetText(edit, model.Text()); // only a change from elsewhere is written back
    });
    return edit;
}

HWND Bindings::CheckBox(model::CheckBox& model, HWND parent, RECT area) {
    HWND box = Make(L"BUTTON", BS_CHECKBOX | WS_TABSTOP, parent, area);
    OnClick(box, [&model] { model.Toggle(); });
    Bind(model, box, [box, &model] {
        SetText(box, model.Caption());
        SendMessageW(box, BM_SETCHECK, model.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    });
    return box;
}

HWND Bindings::Button(model::Button& model, HWND parent, RECT area) {
    HWND button = Make(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, parent, area);
    OnClick(button, [&model] { model.Click(); });
    Bind(model, button, [button, &model] { SetText(button, model.Caption()); });
    return button;
}

HWND Bindings::RadioGroup(model::RadioGroup& model, HWND parent, RECT area) {
    HWND panel = Make(L"STATIC", SS_NOTIFY, parent, area);
    const int columns = std::max(1, model.Columns());
    const int count = static_cast<int>(model.Items().size());
    const int rows = (count + columns - 1) / columns;
    const int width = (area.right - area.left - 2 * kRadioInset) / columns;
    const int height = (area.bottom - area.top - 8) / std::max(1, rows);
    auto& buttons = radios_[&model];
    buttons.clear();
    for (int i = 0; i < count; ++i) {
        const int left = area.left + kRadioInset + (i % columns) * width;
        const int top = area.top + 4 + (i / columns) * height;
        HWND button =
            Make(L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, parent, {left, top, left + width - 4, top + height});
        // Automatic radio buttons, so that an arrow key chooses as it moves (a click, which the
        // model answers); the later items join the first one's group.
        if (i > 0)
            SetWindowLongPtrW(button, GWL_STYLE, GetWindowLongPtrW(button, GWL_STYLE) & ~WS_GROUP);
        SetWindowTextW(button, Wide(model.Items()[i]).c_str());
        owners_[button] = &model;
        OnClick(button, [&model, i] { model.SetItemIndex(i); });
        buttons.push_back(button);
    }
    backdropWindows_.push_back(panel); // behind its buttons
    Bind(model, panel, [this, &model, &buttons] {
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            SendMessageW(buttons[i], WM_SETFONT, reinterpret_cast<WPARAM>(look_.Font(model.font)), FALSE);
            SendMessageW(buttons[i], BM_SETCHECK, i == model.ItemIndex() ? BST_CHECKED : BST_UNCHECKED, 0);
            EnableWindow(buttons[i], model.Enabled());
            ShowWindow(buttons[i], model.Visible() ? SW_SHOWNA : SW_HIDE);
            SetTooltip(buttons[i], model.hint);
            InvalidateRect(buttons[i], nullptr, TRUE);
        }
    });
    return panel;
}

HWND Bindings::Gauge(model::Gauge& model, HWND parent, RECT area) {
    HWND bar = CreateWindowExW(
        WS_EX_CLIENTEDGE, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | PBS_SMOOTH, area.left,
        area.top, area.right - area.left, area.bottom - area.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    DrawAsGauge(bar);
    Bind(model, bar, [bar, &model] {
        const bool busy = model.Indeterminate();
        const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
        if (((style & PBS_MARQUEE) != 0) != busy)
            SetWindowLongPtrW(bar, GWL_STYLE, busy ? style | PBS_MARQUEE : style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
        SendMessageW(bar, PBM_SETMARQUEE, busy, 0);
        // The bar counts in percent, so that byte counts beyond an int fit.
        SendMessageW(bar, PBM_SETRANGE32, 0, 100);
        SendMessageW(bar, PBM_SETPOS, busy ? 0 : model.PercentDone(), 0);
        // The gauge's "font colour" is the colour of its bar.
        SetGaugeColors(bar, OwnColor(model.font.color).value_or(GetSysColor(COLOR_HIGHLIGHT)),
                       OwnColor(model.background).value_or(GetSysColor(COLOR_WINDOW)));
    });
    return bar;
}

HWND Bindings::ListBox(model::ListBox& model, HWND parent, RECT area) {
    HWND list = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, area.left,
        area.top, area.right - area.left, area.bottom - area.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    Bind(model, list, [list, &model] {
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (const auto& item : model.items)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    });
    return list;
}

HWND Bindings::Fill(HWND parent, RECT area, COLORREF color) {
    HWND fill = Make(L"STATIC", 0, parent, area);
    backdropWindows_.push_back(fill);
    fills_[fill] = color;
    return fill;
}

HWND Bindings::Panel(model::Panel& model, HWND parent, RECT area) {
    HWND panel = Make(L"STATIC", SS_ETCHEDFRAME, parent, area);
    backdropWindows_.push_back(panel);
    Bind(model, panel);
    return panel;
}

} // namespace olv::winui
