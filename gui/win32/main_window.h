#pragma once
// The main window: a tab control with the form's two pages, bound to the form's model. Closing
// goes through the form, which may refuse or, during a run, let the run stop before the window
// closes.
#include "app/form.h"
#include "app/window_flow.h"
#include "gui/win32/bindings.h"
#include "gui/win32/log_view.h"
#include "gui/win32/look.h"
#include "gui/win32/win32_host.h"

#include <memory>

namespace olv::winui {

class CheckListView;

// The pages' windows and what of them changes with the window's size.
struct Pages {
    HWND first = nullptr;
    HWND second = nullptr;
    std::unique_ptr<LogView> log;
    std::unique_ptr<CheckListView> checkList;
    HWND lowerPanel = nullptr;
};

class MainWindow {
public:
    // The form must outlive the window and log nothing once the window is gone.
    MainWindow(app::TForm1& form, Win32Host& host);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the form's state, shows the window centred on the screen, then lets the form
    // know it is shown.
    void Start();
    HWND Handle() const { return window_; }
    bool Closed() const { return !IsWindow(window_); }
    Bindings& Controls() { return *bindings_; }
    HWND Tooltips() const { return tooltips_; }
    LogView& Log() { return *pages_.log; }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // What the window and its pages do with the messages of their children.
    bool ChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    void Layout();
    void ShowPage(int index);
    void Clicked(HWND child, WORD code);
    // The close box, "Fechar" or the system asked to close: closes, keeps, or asks first.
    void Closing();
    void Close();
    void CheckStopRequest();

    app::TForm1& form_;
    Win32Host& host_;
    app::WindowFlow flow_;
    Look look_;
    HWND window_ = nullptr;
    HWND tabs_ = nullptr;
    HWND tooltips_ = nullptr;
    std::unique_ptr<Bindings> bindings_;
    Pages pages_;
};

} // namespace olv::winui
