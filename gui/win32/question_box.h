#pragma once
// A yes/no question that has no message loop of its own. It is modal to its owner (disabled while
// the question is open) and is answered through whichever loop dispatches the owner's thread's
// messages, so a run that pumps messages goes on behind it. It is a dialog (class #32770) with
// the answers "Sim" (IDYES) and "Não" (IDNO), as the system's message box is; Esc and its
// close box answer "Não".
#include "platform/win32/windows_api.h"

#include <functional>
#include <string>

namespace olv::winui {

// Shows the question and returns at once. `answered` is called once, after the box is gone;
// never when the owner is destroyed first.
void AskWithoutWaiting(HWND owner, const std::wstring& title, const std::wstring& text,
                       std::function<void(bool)> answered);

} // namespace olv::winui
