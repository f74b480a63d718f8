#include "gui/qt/qt_host.h"

#include "gui/qt/look.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace olv::qt {
namespace {

const char* const kBoxTitle = "Instalador Olvaxen";

} // namespace

void QtHost::Attach(QWidget* window, std::function<void()> beforeEvents) {
    window_ = window;
    beforeEvents_ = std::move(beforeEvents);
}

void QtHost::ProcessMessages() {
    if (beforeEvents_)
        beforeEvents_();
    QCoreApplication::processEvents();
}

void QtHost::Pause(int ms) {
    if (ms <= 0) {
        ProcessMessages();
        return;
    }
    if (beforeEvents_)
        beforeEvents_();
    // Waiting in an event loop keeps the window drawn and answering while the time passes.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtHost::ShowMessage(const std::string& text) {
    // A carriage return alone breaks the line in a Windows message box; here a line feed does.
    QString shown = ToQString(text);
    shown.replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(QMessageBox::NoIcon, kBoxTitle, shown, QMessageBox::Ok, window_);
    box.exec();
}

bool QtHost::Confirm(const std::string& text) {
    QMessageBox box(QMessageBox::Question, kBoxTitle, ToQString(text), QMessageBox::NoButton, window_);
    QPushButton* yes = box.addButton("Sim", QMessageBox::YesRole);
    QPushButton* no = box.addButton("Não", QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtHost::CloseWindow() {
    if (window_)
        window_->close();
}

} // namespace olv::qt
