#include "platform/qt/window.h"

#include <QApplication>
#include <QMessageBox>

namespace olv::qt {

int RunWindow(int& argc, char** argv, const Settings&, platform::Platform&) {
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, "Instalador Olvaxen", "A janela ainda não está disponível.");
    return 0;
}

void ShowStartupError(int& argc, char** argv, const std::string& text) {
    QApplication app(argc, argv);
    QMessageBox::critical(nullptr, "Instalador Olvaxen", QString::fromStdString(text));
}

} // namespace olv::qt
