/*
 * Draws button pictures at run time as icons. Draw paints a coloured disc with a white tick or
 * cross onto a square colour bitmap, pairs it with an all-zero mask, and builds an icon from the
 * two. SetPicture hands that icon to the button with BM_SETIMAGE.
 */
#include "gui/win32/pictures.h"

namespace olv::winui {
namespace {

// A coloured disc with a white mark, on the buttons' own face colour.
HICON Draw(Picture picture, int size) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr); // all zero: every pixel drawn
    // Both bitmaps already exist, so the screen's device context is needed no longer.
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, colour);
    const RECT all{0, 0, size, size};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH disc = CreateSolidBrush(picture == Picture::Confirm ? RGB(0x2E, 0x8B, 0x3A) : RGB(0xC0, 0x30, 0x30));
    const HGDIOBJ oldBrush = SelectObject(dc, disc);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 1, 1, size - 1, size - 1);
    HPEN mark = CreatePen(PS_SOLID, size / 8 + 1, RGB(0xFF, 0xFF, 0xFF));
    SelectObject(dc, mark);
    // Marks are placed on an eighth-size grid. For size 32, unit is 4 and the pen is 5 wide, so
    // the tick runs (8,16), (14,22), (24,10).
    const int unit = size / 8;
    if (picture == Picture::Confirm) {
        const POINT tick[] = {{2 * unit, 4 * unit}, {7 * unit / 2, 11 * unit / 2}, {6 * unit, 5 * unit / 2}};
        Polyline(dc, tick, 3);
    } else {
        MoveToEx(dc, 5 * unit / 2, 5 * unit / 2, nullptr);
        LineTo(dc, 11 * unit / 2, 11 * unit / 2);
        MoveToEx(dc, 11 * unit / 2, 5 * unit / 2, nullptr);
        LineTo(dc, 5 * unit / 2, 11 * unit / 2);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    // Selecting the old bitmap back leaves the colour bitmap outside any device context before the
    // icon is made from it.
    SelectObject(dc, old);
    DeleteObject(mark);
    DeleteObject(disc);
    DeleteDC(dc);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted once the icon exists.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

} // namespace

void SetPicture(HWND button, Picture picture, int size) {
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(Draw(picture, size)));
}

} // namespace olv::winui
