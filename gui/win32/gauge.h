#pragma once
// The gauges draw themselves: the system's progress bar shows no figure and, under a visual
// style, none of the bar and background colours the window asks for.
#include "platform/win32/windows_api.h"

namespace olv::winui {

void DrawAsGauge(HWND progressBar);
void SetGaugeColors(HWND progressBar, COLORREF bar, COLORREF background);

} // namespace olv::winui
