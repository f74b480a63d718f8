/*
 * Runs the installer's window: builds the Qt application, host and form, asks the command-line
 * check for a refusal before any window opens, then starts the main window, applies the
 * command-line choices and runs the event loop.
 */
#include "gui/window.h"

#include "gui/qt/look.h"
#include "gui/qt/main_window.h"
#include "gui/qt/qt_host.h"

#include <QApplication>
#include <QMessageBox>

namespace olv::gui {
namespace {

const char* const kTitle = "Instalador Olvaxen";

} // namespace

int RunWindow(int& argc, char** argv, const Settings& settings, platform::Platform& os,
              const CommandLineChoices& choices, int refused) {
    QApplication application(argc, argv);
    qt::SetUpApplication();
    qt::QtHost host;
    app::TForm1 form({os, host, settings});
    // A refusal shows one error box and returns the caller's `refused` status, and the window is
    // never built; with no check set, the run always continues.
    if (const auto refusal = choices.check ? choices.check(form) : std::nullopt) {
        QMessageBox::critical(nullptr, kTitle, qt::ToQString(*refusal));
        return refused;
    }
    qt::MainWindow window(form, host);
    window.Start();
    if (choices.fill)
        choices.fill(form);
    const int status = application.exec();
    // A pending stop request's exit status replaces the loop's own status, such as 143 for a
    // SIGTERM stop.
    if (const auto stop = os.system.PendingStop())
        return stop->exitStatus;
    return status;
}

void ShowStartupError(int& argc, char** argv, const std::string& text) {
    QApplication application(argc, argv);
    qt::SetUpApplication();
    QMessageBox::critical(nullptr, kTitle, qt::ToQString(text));
}

} // namespace olv::gui
