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

int RunWindow(int& argc, char** argv, const Settings& settings, platform::Platform& os) {
    QApplication application(argc, argv);
    qt::SetUpApplication();
    qt::QtHost host;
    app::TForm1 form({os, host, settings});
    qt::MainWindow window(form, host);
    window.Start();
    return application.exec();
}

void ShowStartupError(int& argc, char** argv, const std::string& text) {
    QApplication application(argc, argv);
    QMessageBox::critical(nullptr, kTitle, qt::ToQString(text));
}

} // namespace olv::gui
