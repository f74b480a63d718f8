#include "platform/qt/window.h"

#include "platform/qt/look.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QMessageBox>

namespace olv::qt {
namespace {

const char* const kTitle = "Instalador Olvaxen";

} // namespace

int RunWindow(int& argc, char** argv, const Settings& settings, platform::Platform& os) {
    QApplication application(argc, argv);
    SetUpApplication();
    QtHost host;
    app::TForm1 form({os, host, settings});
    MainWindow window(form, host);
    window.Start();
    return application.exec();
}

void ShowStartupError(int& argc, char** argv, const std::string& text) {
    QApplication application(argc, argv);
    QMessageBox::critical(nullptr, kTitle, ToQString(text));
}

} // namespace olv::qt
