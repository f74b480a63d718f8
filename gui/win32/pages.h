#pragma once
// The two pages of the window, laid out from the form's controls at the window's designed size.
#include "app/form.h"
#include "gui/win32/main_window.h"

namespace olv::winui {

constexpr COLORREF kFirstPageColor = RGB(0xE4, 0xE9, 0xF5);

void BuildFirstPage(app::TForm1& form, Bindings& b, HWND page, Pages& pages);
void BuildSecondPage(app::TForm1& form, Bindings& b, HWND page, Pages& pages);
// The log takes whatever height the first page has left, the lower panel the second page's.
void LayoutPages(app::TForm1& form, Bindings& b, Pages& pages, SIZE size);

} // namespace olv::winui
