#include "gui/win32/check_list.h"

#include "platform/win32/wide.h"

#include <commctrl.h>

namespace olv::winui {
namespace {

constexpr int kGap = 3;     // between the list and the button that toggles it
constexpr int kColumns = 2; // as many as the other window's list has

} // namespace

CheckListView::CheckListView(model::CheckListBox& model, HWND parent) : model_(model) {
    // The list view's own columns run top to bottom, then left to right, and hold only whole rows.
    window_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_CLIPSIBLINGS | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 10, 10,
                              parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(window_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
}

void CheckListView::Place(RECT panel, RECT toggle) {
    const RECT above{panel.left + 2, panel.top + 2, panel.right - 2, toggle.top - kGap};
    const RECT below{panel.left + 2, toggle.bottom + kGap, panel.right - 2, panel.bottom - 2};
    const RECT& area = above.bottom - above.top >= below.bottom - below.top ? above : below;
    MoveWindow(window_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    RECT inside;
    GetClientRect(window_, &inside);
    ListView_SetColumnWidth(window_, 0, (inside.right - inside.left) / kColumns);
}

void CheckListView::RedrawUnder() {
    const HWND parent = GetParent(window_);
    RECT area;
    GetWindowRect(window_, &area);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CheckListView::Refresh() {
    refreshing_ = true;
    if (ListView_GetItemCount(window_) != static_cast<int>(model_.items.size())) {
        ListView_DeleteAllItems(window_);
        for (size_t i = 0; i < model_.items.size(); ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            std::wstring text = platform::win32::Wide(model_.items[i]);
            item.pszText = text.data();
            ListView_InsertItem(window_, &item);
        }
    }
    for (size_t i = 0; i < model_.items.size(); ++i) {
        std::wstring text = platform::win32::Wide(model_.items[i]);
        ListView_SetItemText(window_, static_cast<int>(i), 0, text.data());
        ListView_SetCheckState(window_, static_cast<int>(i), i < model_.checked.size() && model_.checked[i]);
    }
    if (model_.Visible())
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    else
        RedrawUnder(); // the panel's labels do not repaint themselves where the list was
    refreshing_ = false;
}

void CheckListView::Notified(const NMHDR& header) {
    if (header.hwndFrom != window_ || header.code != LVN_ITEMCHANGED || refreshing_)
        return;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if (!(change.uChanged & LVIF_STATE) || change.iItem < 0 || static_cast<size_t>(change.iItem) >= model_.items.size())
        return;
    if (model_.checked.size() < model_.items.size())
        model_.checked.resize(model_.items.size(), false);
    model_.checked[static_cast<size_t>(change.iItem)] = ListView_GetCheckState(window_, change.iItem) != FALSE;
}

} // namespace olv::winui
