#include "gui/win32/check_list.h"

#include "platform/win32/wide.h"

#include <commctrl.h>

#include <algorithm>

namespace olv::winui {
namespace {

constexpr int kGap = 3;     // between the list and the button that toggles it
constexpr int kColumns = 2; // as many as the other window's list has

} // namespace

CheckListView::CheckListView(model::CheckListBox& model, HWND parent) : model_(model) {
    // The list view's own columns run top to bottom, then left to right, and hold only whole rows.
    window_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_CLIPSIBLINGS | LVS_LIST | LVS_NOSCROLL | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                              0, 0, 10, 10, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(window_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
}

void CheckListView::Place(RECT panel, RECT toggle) {
    const RECT above{panel.left + 2, panel.top + 2, panel.right - 2, toggle.top - kGap};
    const RECT below{panel.left + 2, toggle.bottom + kGap, panel.right - 2, panel.bottom - 2};
    area_ = above.bottom - above.top >= below.bottom - below.top ? above : below;
    Arrange();
}

// The list view fills a column as far down as its height allows: the list is made just tall
// enough for every item to fit in two columns (as the list view itself counts, which some count
// with room for a scroll bar), and no taller than its area.
void CheckListView::Arrange() {
    const int count = ListView_GetItemCount(window_);
    const int width = area_.right - area_.left;
    const int most = area_.bottom - area_.top;
    RECT item{};
    item.left = LVIR_BOUNDS;
    const bool measured = count > 0 && ListView_GetItemRect(window_, 0, &item, LVIR_BOUNDS);
    const int step = std::max<int>(1, item.bottom - item.top);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, GetWindowLongW(window_, GWL_STYLE), FALSE, GetWindowLongW(window_, GWL_EXSTYLE));
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    int height = measured ? std::min<int>(most, rows * step + (frame.bottom - frame.top)) : most;
    for (;;) {
        MoveWindow(window_, area_.left, area_.top, width, height, TRUE);
        RECT inside;
        GetClientRect(window_, &inside);
        ListView_SetColumnWidth(window_, 0, (inside.right - inside.left) / kColumns);
        // The rows of a column follow from the room measured at the last change of size, which
        // some list views measure before the columns' width is set.
        SendMessageW(window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(inside.right, inside.bottom));
        if (!measured || height >= most || ListView_GetCountPerPage(window_) >= count)
            break;
        height = std::min(most, height + step);
    }
}

void CheckListView::RedrawUnder() {
    const HWND parent = GetParent(window_);
    RECT area;
    GetWindowRect(window_, &area);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    // The page clips its children, and the panel's frame under the list paints no inside: the
    // page's background goes under them all first (a DC that does not clip the children), then
    // each child paints itself over it.
    if (HDC dc = GetDCEx(parent, nullptr, DCX_CACHE)) {
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(parent, dc);
    }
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
    if (model_.Visible()) {
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Some list views measure their columns by the longest text at their first paint: the
        // columns are set after it.
        UpdateWindow(window_);
    }
    Arrange();
    if (!model_.Visible())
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
