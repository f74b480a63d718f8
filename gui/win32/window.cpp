// The Windows window: the entry's window front end over the Win32 controls.
#include "gui/window.h"

#include "gui/win32/main_window.h"
#include "gui/win32/win32_host.h"
#include "platform/win32/wide.h"

namespace olv::gui {
namespace {

const wchar_t* const kTitle = L"Instalador Olvaxen";

void ShowError(const std::string& text) {
    MessageBoxW(nullptr, platform::win32::Wide(text).c_str(), kTitle, MB_OK | MB_ICONERROR);
}

} // namespace

int RunWindow(int&, char**, const Settings& settings, platform::Platform& os, const CommandLineChoices& choices,
              int refused) {
    // A console opened only for this program would stand behind the window for nothing.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1)
        FreeConsole();
    winui::Win32Host host;
    app::TForm1 form({os, host, settings});
    if (const auto refusal = choices.check ? choices.check(form) : std::nullopt) {
        ShowError(*refusal);
        return refused;
    }
    winui::MainWindow window(form, host);
    window.Start();
    if (choices.fill)
        choices.fill(form);
    MSG message;
    while (!window.Closed() && GetMessageW(&message, nullptr, 0, 0) > 0)
        winui::Dispatch(message);
    if (const auto stop = os.system.PendingStop())
        return stop->exitStatus;
    return 0;
}

void ShowStartupError(int&, char**, const std::string& text) {
    ShowError(text);
}

} // namespace olv::gui
