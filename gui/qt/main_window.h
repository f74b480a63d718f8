#pragma once
// The main window: the form's two pages, bound to the form's model. Closing goes through the
// form, which may refuse or, during a run, let the run stop before the window closes.
#include "app/form.h"
#include "app/window_flow.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace olv::qt {

class Bindings;
class LogView;
class QtHost;

class MainWindow : public QWidget {
public:
    // The form must outlive the window and log nothing once the window is gone.
    MainWindow(app::TForm1& form, QtHost& host);
    ~MainWindow() override;

    // Creates the form's state, shows the window centred on the screen, then lets the form
    // know it is shown.
    void Start();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RunEnded();
    void CheckStopRequest();

    app::TForm1& form_;
    QtHost& host_;
    std::unique_ptr<Bindings> bindings_;
    LogView* log_ = nullptr;
    app::WindowFlow flow_;
    QTimer* stopWatch_ = nullptr;
};

} // namespace olv::qt
