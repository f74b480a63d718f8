#include "gui/win32/gauge.h"

#include <commctrl.h>

#include <string>

namespace olv::winui {
namespace {

const wchar_t* const kBarColor = L"OlvaxenCorBarra";
const wchar_t* const kBackColor = L"OlvaxenCorFundo";

COLORREF ColorOf(HWND bar, const wchar_t* property, int fallback) {
    if (!GetPropW(bar, property))
        return GetSysColor(fallback);
    return static_cast<COLORREF>(reinterpret_cast<UINT_PTR>(GetPropW(bar, property)) & 0xFFFFFF);
}

// The percentage in the middle: in the window's text colour over the empty part, in the
// background's colour over the bar.
void DrawFigure(HDC dc, const RECT& area, const RECT& filled, int percent, COLORREF back) {
    const std::wstring text = std::to_wstring(percent) + L"%";
    SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (const bool overBar : {false, true}) {
        RECT clip = area;
        if (overBar)
            clip.right = filled.right;
        else
            clip.left = filled.right;
        SaveDC(dc);
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        SetTextColor(dc, overBar ? back : GetSysColor(COLOR_WINDOWTEXT));
        RECT place = area;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        RestoreDC(dc, -1);
    }
    SelectObject(dc, font);
}

LRESULT CALLBACK Gauge(HWND bar, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // A gauge without a known end shows the system's busy bar.
    if (GetWindowLongPtrW(bar, GWL_STYLE) & PBS_MARQUEE)
        return DefSubclassProc(bar, message, wParam, lParam);
    if (message == WM_ERASEBKGND)
        return 1;
    if (message != WM_PAINT)
        return DefSubclassProc(bar, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(bar, &paint);
    RECT area;
    GetClientRect(bar, &area);
    const COLORREF back = ColorOf(bar, kBackColor, COLOR_WINDOW);
    const COLORREF fill = ColorOf(bar, kBarColor, COLOR_HIGHLIGHT);
    const int percent = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
    HBRUSH backBrush = CreateSolidBrush(back);
    HBRUSH fillBrush = CreateSolidBrush(fill);
    FillRect(dc, &area, backBrush);
    RECT filled = area;
    filled.right = area.left + (area.right - area.left) * percent / 100;
    FillRect(dc, &filled, fillBrush);
    DrawFigure(dc, area, filled, percent, back);
    DeleteObject(backBrush);
    DeleteObject(fillBrush);
    EndPaint(bar, &paint);
    return 0;
}

} // namespace

void DrawAsGauge(HWND progressBar) {
    SetWindowSubclass(progressBar, Gauge, 1, 0);
}

void SetGaugeColors(HWND progressBar, COLORREF bar, COLORREF background) {
    // Kept with the window; the top bit tells a colour that was set from none.
    SetPropW(progressBar, kBarColor, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(bar) | 0x80000000u));
    SetPropW(progressBar, kBackColor, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(background) | 0x80000000u));
    InvalidateRect(progressBar, nullptr, FALSE);
}

} // namespace olv::winui
