#include "gui/qt/main_window.h"

#include "gui/qt/bindings.h"
#include "gui/qt/log_view.h"
#include "gui/qt/qt_host.h"
#include "gui/qt/tabs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace olv::qt {
namespace {

constexpr QSize kClientArea(450, 534);
// How often the window looks for a stop request from outside.
constexpr int kStopWatchMilliseconds = 100;

} // namespace

MainWindow::MainWindow(app::TForm1& form, QtHost& host)
    : form_(form), host_(host), bindings_(std::make_unique<Bindings>(form)), flow_(form) {
    setWindowTitle(ToQString(form_.caption));
    const FirstTab first = BuildFirstTab(form_, *bindings_, this);
    QWidget* second = BuildSecondTab(form_, *bindings_, this);
    log_ = first.log;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bindings_->PageControl(form_.PageControl1, this, {first.page, second}));
    // Runs after the run's own handler has returned.
    connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, [this] { RunEnded(); });
    host_.Attach(this, [this] { log_->SyncCaret(); });
    // The timer also fires inside a run, whenever the run lets events be processed.
    stopWatch_ = new QTimer(this);
    connect(stopWatch_, &QTimer::timeout, this, [this] { CheckStopRequest(); });
}

MainWindow::~MainWindow() {
    host_.Attach(nullptr, {});
    bindings_.reset(); // the models stop calling into widgets about to go
}

void MainWindow::Start() {
    form_.FormCreate();
    resize(kClientArea);
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());
    show();
    form_.FormShow();
    // Watched only from here on: the steps above let events through, and a window closed
    // before the application's event loop runs would leave that loop waiting for ever.
    stopWatch_->start(kStopWatchMilliseconds);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (flow_.Closing([this] { close(); }))
        event->accept();
    else
        event->ignore();
}

void MainWindow::RunEnded() {
    if (flow_.RunEnded())
        close();
}

void MainWindow::CheckStopRequest() {
    const auto stop = flow_.CheckStopRequest();
    if (stop == app::WindowFlow::Stop::None)
        return;
    stopWatch_->stop();
    // A box waiting for an answer would hold the run; it gets the answer of its close box.
    if (QWidget* box = QApplication::activeModalWidget())
        box->close();
    if (stop == app::WindowFlow::Stop::CloseNow)
        close();
}

} // namespace olv::qt
