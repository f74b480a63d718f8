#pragma once
// The main window: the form's two pages, bound to the form's model. Closing goes through the
// form, which may refuse or, during a run, let the run stop before the window closes.
#include "app/form.h"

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
    // After "Instalar": an aborted run leaves lines no painting reached; a close accepted
    // during the run happens now.
    void RunEnded();
    void CloseIfRequested();
    // A stop requested from outside leaves the run as closing the window does, without asking.
    void CheckStopRequest();

    app::TForm1& form_;
    QtHost& host_;
    std::unique_ptr<Bindings> bindings_;
    LogView* log_ = nullptr;
    bool closeAfterRun_ = false;
    QTimer* stopWatch_ = nullptr;
};

} // namespace olv::qt
