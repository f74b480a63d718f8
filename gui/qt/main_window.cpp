#include "gui/qt/main_window.h"

#include "gui/qt/bindings.h"
#include "gui/qt/log_view.h"
#include "gui/qt/qt_host.h"
#include "gui/qt/tabs.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace olv::qt {
namespace {

constexpr QSize kClientArea(450, 534);

} // namespace

MainWindow::MainWindow(app::TForm1& form, QtHost& host)
    : form_(form), host_(host), bindings_(std::make_unique<Bindings>(form)) {
    setWindowTitle(ToQString(form_.caption));
    const FirstTab first = BuildFirstTab(form_, *bindings_, this);
    QWidget* second = BuildSecondTab(form_, *bindings_, this);
    log_ = first.log;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bindings_->PageControl(form_.PageControl1, this, {first.page, second}));
    // Runs after the run's own handler has returned: a close accepted during the run happens now.
    connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, [this] { CloseIfRequested(); });
    host_.Attach(this, [this] { log_->SyncCaret(); });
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
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (closeAfterRun_ && form_.RunInProgress())
        return; // already agreed to; the run is on its way out
    if (!form_.FormCloseQuery())
        return;
    if (form_.RunInProgress()) {
        // The run is still on the stack: it stops at its next step, and the window closes when
        // its handler returns.
        closeAfterRun_ = true;
        return;
    }
    form_.FormClose();
    event->accept();
}

void MainWindow::CloseIfRequested() {
    if (closeAfterRun_ && !form_.RunInProgress())
        close();
}

} // namespace olv::qt
