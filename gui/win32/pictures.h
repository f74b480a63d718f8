#pragma once
// The pictures of the buttons that carry one, drawn when the window is made: no picture files
// to ship beside the program.
#include "platform/win32/windows_api.h"

namespace olv::winui {

enum class Picture { Confirm, Close };

// Puts the picture beside the button's caption; the button keeps it for its life.
void SetPicture(HWND button, Picture picture, int size);

} // namespace olv::winui
