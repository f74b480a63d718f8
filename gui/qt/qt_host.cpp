#include "gui/qt/qt_host.h"

#include "gui/qt/look.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace olv::qt {
namespace {

const char* const kBoxTitle = "Instalador Olvaxen";

// A question with "Sim" and "Não", "Não" the default and the escape.
QMessageBox* NewQuestion(const std::string& text, QWidget* parent, QPushButton*& yes) {
    auto* box = new QMessageBox(QMessageBox::Question, kBoxTitle, ToQString(text), QMessageBox::NoButton, parent);
    yes = box->addButton("Sim", QMessageBox::YesRole);
    QPushButton* no = box->addButton("Não", QMessageBox::NoRole);
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    return box;
}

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
    QPushButton* yes = nullptr;
    const std::unique_ptr<QMessageBox> box(NewQuestion(text, window_, yes));
    box->exec();
    return box->clickedButton() == yes;
}

void QtHost::Ask(const std::string& text, std::function<void(bool)> answered) {
    QPushButton* yes = nullptr;
    QMessageBox* box = NewQuestion(text, window_, yes);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [this, box, yes, answered = std::move(answered)] {
        // Given once the box is done with its signal: what the answer does may close the window.
        QMetaObject::invokeMethod(
            window_.data(), [answered, agreed = box->clickedButton() == yes] { answered(agreed); },
            Qt::QueuedConnection);
    });
    // Modal to the window, without an event loop of its own: the run goes on behind it.
    box->open();
}

void QtHost::CloseWindow() {
    if (window_)
        window_->close();
}

} // namespace olv::qt
