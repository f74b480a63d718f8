#include "gui/win32/main_window.h"

#include "gui/win32/check_list.h"
#include "gui/win32/pages.h"
#include "platform/win32/wide.h"

#include <commctrl.h>

namespace olv::winui {
namespace {

const wchar_t* const kWindowClass = L"OlvaxenInstalador";
const wchar_t* const kPageClass = L"OlvaxenPagina";
constexpr SIZE kClientArea{450, 534};
// How often the window looks for a stop request from outside.
constexpr UINT kStopWatchMilliseconds = 100;
constexpr UINT_PTR kStopWatch = 1;

void RegisterClasses(WNDPROC window, WNDPROC page) {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES |
                                                        ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = window;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    windowClass.lpfnWndProc = page;
    windowClass.lpszClassName = kPageClass;
    RegisterClassExW(&windowClass);
}

MainWindow* Owner(HWND window) {
    return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HWND MakePage(HWND parent, MainWindow* owner) {
    HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                0, Scaled(kClientArea.cx), Scaled(kClientArea.cy), parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return page;
}

} // namespace

MainWindow::MainWindow(app::TForm1& form, Win32Host& host) : form_(form), host_(host), flow_(form) {
    RegisterClasses(WindowProcedure, PageProcedure);
    RECT frame{0, 0, Scaled(kClientArea.cx), Scaled(kClientArea.cy)};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, platform::win32::Wide(form_.caption).c_str(), style,
                              CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, 600); // the tooltips' lines stay lines
    SendMessageW(tooltips_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    bindings_ = std::make_unique<Bindings>(form_, look_, tooltips_);

    tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0,
                            Scaled(kClientArea.cx), Scaled(kClientArea.cy), window_, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(look_.Font(model::FontStyle{})), FALSE);
    const auto& captions = form_.PageControl1.Captions();
    for (size_t i = 0; i < captions.size(); ++i) {
        std::wstring caption = platform::win32::Wide(captions[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        TabCtrl_InsertItem(tabs_, static_cast<int>(i), &item);
    }
    RECT display{0, 0, Scaled(kClientArea.cx), Scaled(kClientArea.cy)};
    TabCtrl_AdjustRect(tabs_, FALSE, &display);
    pages_.first = MakePage(window_, this);
    pages_.second = MakePage(window_, this);
    for (HWND page : {pages_.first, pages_.second})
        MoveWindow(page, display.left, display.top, display.right - display.left, display.bottom - display.top, FALSE);
    // The pages lie in front of the tab control's body.
    SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BuildFirstPage(form_, *bindings_, pages_.first, pages_);
    BuildSecondPage(form_, *bindings_, pages_.second, pages_);
    bindings_->SendBackdropsBack();
    bindings_->Bind(form_.PageControl1, tabs_, [this] { ShowPage(form_.PageControl1.ActivePage()); });
    for (model::Control* waitLine :
         {static_cast<model::Control*>(&form_.Label32), static_cast<model::Control*>(&form_.BitBtn21)})
        bindings_->AfterChange(*waitLine, [this] { Layout(); });
    Layout();
    host_.Attach(window_, [this] { pages_.log->SyncCaret(); });
    // The timer also fires inside a run, whenever the run lets messages be processed.
    SetTimer(window_, kStopWatch, kStopWatchMilliseconds, nullptr);
}

MainWindow::~MainWindow() {
    host_.Attach(nullptr, {});
    bindings_.reset(); // the models stop calling into windows about to go
    pages_.log.reset();
    if (IsWindow(window_))
        DestroyWindow(window_);
}

void MainWindow::Start() {
    form_.FormCreate();
    RECT frame;
    GetWindowRect(window_, &frame);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    form_.FormShow();
}

void MainWindow::Layout() {
    if (!pages_.checkList)
        return;
    RECT client;
    GetClientRect(window_, &client);
    MoveWindow(tabs_, 0, 0, client.right, client.bottom, TRUE);
    RECT display = client;
    TabCtrl_AdjustRect(tabs_, FALSE, &display);
    const SIZE size{display.right - display.left, display.bottom - display.top};
    for (HWND page : {pages_.first, pages_.second})
        MoveWindow(page, display.left, display.top, size.cx, size.cy, TRUE);
    LayoutPages(form_, *bindings_, pages_, size);
}

void MainWindow::ShowPage(int index) {
    TabCtrl_SetCurSel(tabs_, index);
    ShowWindow(pages_.first, index == 0 ? SW_SHOW : SW_HIDE);
    ShowWindow(pages_.second, index == 1 ? SW_SHOW : SW_HIDE);
    if (index == 0)
        pages_.log->Shown();
}

void MainWindow::Clicked(HWND child, WORD code) {
    if (!bindings_->Command(child, code))
        return;
    // After the run's own handler has returned.
    if (child == bindings_->WindowOf("BitBtn1") && code == BN_CLICKED && flow_.RunEnded())
        Close();
}

void MainWindow::Closing() {
    switch (flow_.RequestClose()) {
    case app::WindowFlow::CloseRequest::Close:
        Close();
        break;
    case app::WindowFlow::CloseRequest::Keep:
        break;
    case app::WindowFlow::CloseRequest::Ask:
        host_.Ask(app::TForm1::kCloseQuestion, [this](bool yes) {
            if (flow_.CloseAnswered(yes))
                Close();
        });
        break;
    }
}

void MainWindow::Close() {
    DestroyWindow(window_);
}

void MainWindow::CheckStopRequest() {
    const auto stop = flow_.CheckStopRequest();
    if (stop == app::WindowFlow::Stop::None)
        return;
    KillTimer(window_, kStopWatch);
    // A box waiting for an answer would hold the run; it gets the answer of its close box.
    if (HWND box = OpenMessageBox())
        PostMessageW(box, WM_COMMAND, GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
    if (stop == app::WindowFlow::Stop::CloseNow)
        PostMessageW(window_, WM_CLOSE, 0, 0);
}

bool MainWindow::ChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!pages_.checkList)
        return false; // still being built
    switch (message) {
    case WM_COMMAND:
        if (lParam) {
            Clicked(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            result = 0;
            return true;
        }
        return false;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.hwndFrom == tabs_ && header.code == TCN_SELCHANGE) {
            const int index = TabCtrl_GetCurSel(tabs_);
            bindings_->Perform([this, index] { form_.PageControl1.SetActivePage(index); });
        }
        pages_.checkList->Notified(header);
        return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (HBRUSH brush = bindings_->Colors(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
            result = reinterpret_cast<LRESULT>(brush);
            return true;
        }
        return false;
    default:
        return false;
    }
}

LRESULT MainWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ChildMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_TIMER:
        if (wParam == kStopWatch)
            CheckStopRequest();
        return 0;
    case WM_CLOSE:
        Closing();
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (MainWindow* owner = Owner(window); owner && owner->window_ == window)
        return owner->Message(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MainWindow* owner = Owner(window);
    LRESULT result = 0;
    if (owner && owner->ChildMessage(message, wParam, lParam, result))
        return result;
    if (owner && message == WM_ERASEBKGND && window == owner->pages_.first) {
        RECT area;
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, owner->look_.Brush(kFirstPageColor));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace olv::winui
