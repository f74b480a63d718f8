#include "gui/win32/win32_host.h"

#include "gui/win32/question_box.h"
#include "platform/win32/wide.h"

#include <string_view>

namespace olv::winui {
namespace {

const wchar_t* const kBoxTitle = L"Instalador Olvaxen";

thread_local HHOOK answerHook = nullptr;

// The system's box names its answers in the system's language; ours are in Portuguese.
LRESULT CALLBACK NameAnswers(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        SetDlgItemTextW(box, IDYES, L"Sim");
        SetDlgItemTextW(box, IDNO, L"Não");
        UnhookWindowsHookEx(answerHook);
        answerHook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void Dispatch(MSG& message) {
    if (HWND root = GetAncestor(message.hwnd, GA_ROOT); root && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

namespace {

// A named stdcall function: 32-bit Windows calls its callbacks so, which a lambda is not.
BOOL CALLBACK NoteMessageBox(HWND window, LPARAM result) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring_view(name) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

} // namespace

HWND OpenMessageBox() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), NoteMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

void Win32Host::Attach(HWND window, std::function<void()> beforeEvents) {
    window_ = window;
    beforeEvents_ = std::move(beforeEvents);
}

void Win32Host::ProcessMessages() {
    if (beforeEvents_)
        beforeEvents_();
    PumpMessages();
}

void Win32Host::Pause(int ms) {
    if (beforeEvents_)
        beforeEvents_();
    // Waiting for messages keeps the window drawn and answering while the time passes.
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(ms > 0 ? ms : 0);
    for (;;) {
        PumpMessages();
        const ULONGLONG now = GetTickCount64();
        if (now >= until)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
    }
}

HWND Win32Host::BoxOwner() const {
    // A box owned by the window would enable the window again as it closes, under an open
    // question; owned by the question, it leaves the window as the question keeps it.
    HWND popup = window_ ? GetLastActivePopup(window_) : nullptr;
    return popup && popup != window_ && IsWindowEnabled(popup) ? popup : window_;
}

void Win32Host::ShowMessage(const std::string& text) {
    MessageBoxW(BoxOwner(), platform::win32::Wide(text).c_str(), kBoxTitle, MB_OK);
}

bool Win32Host::Confirm(const std::string& text) {
    answerHook = SetWindowsHookExW(WH_CBT, NameAnswers, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxW(BoxOwner(), platform::win32::Wide(text).c_str(), kBoxTitle,
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answerHook) {
        UnhookWindowsHookEx(answerHook);
        answerHook = nullptr;
    }
    return answer == IDYES;
}

void Win32Host::Ask(const std::string& text, std::function<void(bool)> answered) {
    AskWithoutWaiting(window_, kBoxTitle, platform::win32::Wide(text), std::move(answered));
}

void Win32Host::CloseWindow() {
    if (window_)
        SendMessageW(window_, WM_CLOSE, 0, 0);
}

} // namespace olv::winui
