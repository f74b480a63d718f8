// The Win32 window under Wine, opened in this process and driven by window messages as a user's
// clicks would, against the FTP fixture the wrapper starts (OLV_FTP_PORT, OLV_CLOSED_PORT).
// Pictures of the window go to OLV_SCREENSHOTS_BMP; the wrapper turns them into PNG files.
#include "gui/win32/check_list.h"
#include "gui/win32/main_window.h"
#include "gui/win32/win32_host.h"
#include "platform/host_platform.h"
#include "platform/win32/wide.h"
#include "tests/support/stoppable_system.h"
#include "text/encoding.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <richedit.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olv::winui {
namespace {

using platform::win32::Narrow;
using platform::win32::Wide;

std::string Environment(const char* name, const std::string& fallback = "") {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::string TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

// The question or message of a message box: its longest text.
std::string BoxText(HWND box) {
    std::string longest;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Static" && TextOf(child).size() > longest.size())
            longest = TextOf(child);
    }
    return longest;
}

// Runs the message loop until `until` holds, for a bounded time; false when the time ran out.
bool PumpUntil(const std::function<bool()>& until, int seconds = 240) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (!until()) {
        if (GetTickCount64() > end)
            return false;
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// Something to do each time the run lets messages be processed, through a timer of the thread.
class DuringRun {
public:
    explicit DuringRun(std::function<void()> action) {
        current_ = std::move(action);
        timer_ = SetTimer(nullptr, 0, 10, Tick);
    }
    ~DuringRun() {
        KillTimer(nullptr, timer_);
        current_ = {};
    }
    DuringRun(const DuringRun&) = delete;
    DuringRun& operator=(const DuringRun&) = delete;

private:
    // stdcall, as 32-bit Windows calls its timers.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { current_(); }

    static inline std::function<void()> current_;
    UINT_PTR timer_;
};

// The window as it is drawn now, frame included, as 24-bit rows from the bottom up; nothing is
// drawn again for it.
struct Picture {
    BITMAPINFOHEADER header{};
    std::string rows;
};

Picture Capture(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HDC source = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const size_t rowBytes = static_cast<size_t>((width * 3 + 3) & ~3);
    Picture picture{info.bmiHeader, std::string(static_cast<const char*>(bits), rowBytes * height)};
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return picture;
}

// The window as it is drawn now into a 24-bit BMP file.
void SaveBitmap(HWND window, const std::string& path) {
    const Picture picture = Capture(window);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(picture.rows.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&picture.header), sizeof(picture.header));
    out.write(picture.rows.data(), static_cast<std::streamsize>(picture.rows.size()));
}

class Win32WindowTest : public ::testing::Test {
protected:
    // The window over the fixture's server; `port` replaces the server's port (a closed one).
    void Open(const std::string& port = Environment("OLV_FTP_PORT", "21")) {
        settings.ftpHost = "127.0.0.1";
        settings.ftpPort = std::atoi(port.c_str());
        settings.ftpPassword = "olvaxen-teste";
        settings.ftpConnectSeconds = 5;
        settings.publicAddressUrl = "http://127.0.0.1:" + Environment("OLV_CLOSED_PORT", "9") + "/";
        platform::CompleteSettings(settings);
        os = platform::MakeHostPlatform(settings);
        const platform::Platform& real = os->Services();
        system = std::make_unique<test::StoppableSystem>(real.system);
        services = std::make_unique<platform::Platform>(
            platform::Platform{real.files, real.processes, real.clock, real.http, *system, real.ftp, real.zip,
                               real.registry, real.odbcInstaller, real.database, real.network});
        form = std::make_unique<app::TForm1>(model::Services{*services, host, settings});
        form->passMilliseconds = 0;
        // The servers of some tests are not reached or not there: the checks before a run would
        // ask whether to go on. Their question is tested with the checks.
        form->answerToFailedChecks = true;
        window = std::make_unique<MainWindow>(*form, host);
        window->Start();
        PumpMessages();
    }

    HWND Find(const char* name) {
        HWND found = window->Controls().WindowOf(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    HWND RadioItem(model::RadioGroup& group, int index) { return window->Controls().RadioItems(group).at(index); }
    // A click as the user's: the button's own click, with the message loop running after it.
    void Click(HWND button) {
        SendMessageW(button, BM_CLICK, 0, 0);
        PumpMessages();
    }
    void ShowTab(int index) {
        SendMessageW(FindWindowExW(window->Handle(), nullptr, WC_TABCONTROLW, nullptr), TCM_SETCURFOCUS, index, 0);
        PumpMessages();
    }
    void Type(HWND edit, const std::string& text) {
        SetWindowTextW(edit, Wide(text).c_str());
        PumpMessages();
    }
    // Only the options the scenario names, from the second tab.
    void ChooseOptions(const std::vector<model::CheckBox*>& wanted) {
        ShowTab(1);
        if (form->CheckBox15.Checked())
            Click(Find("CheckBox15"));
        for (model::CheckBox* box : wanted)
            Click(Find(box->Name().c_str()));
        ShowTab(0);
        for (const char* name : {"CheckBox22", "CheckBox24", "CheckBox25"})
            Click(Find(name));
    }
    // Presses "Instalar" and lets the window run until the run has ended.
    // A box that asks nothing (an error report) is acknowledged.
    void Install(const std::function<void()>& duringRun = [] {}) {
        DuringRun watch([&duringRun] {
            duringRun();
            if (HWND box = OpenMessageBox(); box && !GetDlgItem(box, IDYES))
                PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        PostMessageW(Find("BitBtn1"), BM_CLICK, 0, 0);
        ASSERT_TRUE(
            PumpUntil([this] { return !form->RunInProgress() && form->LastRunOutcome() != app::LastRun::None; }));
        PumpMessages();
    }
    void Screenshot(const std::string& name) {
        const std::string folder = Environment("OLV_SCREENSHOTS_BMP");
        if (folder.empty())
            return;
        RedrawWindow(window->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpMessages();
        SaveBitmap(window->Handle(), folder + "\\" + name + ".bmp");
    }

    // The rich edit's text, its paragraph marks as line feeds.
    std::string LogText() {
        HWND log = window->Log().Window();
        GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
        const auto size = SendMessageW(log, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
        std::wstring text(static_cast<size_t>(size) + 1, L'\0');
        GETTEXTEX get{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
        text.resize(static_cast<size_t>(
            SendMessageW(log, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()))));
        std::string shown = Narrow(text);
        for (char& c : shown) {
            if (c == '\r')
                c = '\n';
        }
        return shown;
    }
    std::string ModelText() const {
        std::string text;
        for (const auto& line : form->RichEdit1.log.Lines())
            text += line.text + "\n";
        return text;
    }
    // The colour and weight the rich edit shows at the first occurrence of `words`.
    CHARFORMAT2W FormatAt(const std::string& words) {
        const std::wstring text = Wide(LogText());
        const auto at = text.find(Wide(words));
        EXPECT_NE(at, std::wstring::npos) << words;
        HWND log = window->Log().Window();
        CHARRANGE kept;
        SendMessageW(log, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
        CHARRANGE range{static_cast<LONG>(at), static_cast<LONG>(at + Wide(words).size())};
        SendMessageW(log, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        SendMessageW(log, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        SendMessageW(log, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
        return format;
    }
    // What the tooltip of a control's window says.
    std::string TooltipOf(HWND shown) {
        wchar_t text[1024] = {};
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = GetParent(shown);
        tool.uId = reinterpret_cast<UINT_PTR>(shown);
        tool.lpszText = text;
        SendMessageW(window->Tooltips(), TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
        return Narrow(text);
    }
    int GaugeShown(const char* name) { return static_cast<int>(SendMessageW(Find(name), PBM_GETPOS, 0, 0)); }

    Settings settings;
    Win32Host host;
    std::unique_ptr<platform::HostPlatform> os;
    std::unique_ptr<test::StoppableSystem> system;
    std::unique_ptr<platform::Platform> services;
    std::unique_ptr<app::TForm1> form;
    std::unique_ptr<MainWindow> window;
};

// Every control of the model has a window of the kind that shows it, with the model's text.
TEST_F(Win32WindowTest, EveryControlHasAWindowOfItsKindAndCaption) {
    Open();
    for (model::Control* control : form->AllControls()) {
        SCOPED_TRACE(control->Name());
        HWND shown = Find(control->Name().c_str());
        if (!shown)
            continue;
        const std::wstring kind = ClassOf(shown);
        if (auto* label = dynamic_cast<model::Label*>(control)) {
            EXPECT_EQ(kind, L"Static");
            EXPECT_EQ(TextOf(shown), label->Caption());
        } else if (auto* button = dynamic_cast<model::Button*>(control)) {
            EXPECT_EQ(kind, L"Button");
            EXPECT_EQ(TextOf(shown), button->Caption());
            EXPECT_EQ(GetWindowLongPtrW(shown, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
        } else if (auto* box = dynamic_cast<model::CheckBox*>(control)) {
            EXPECT_EQ(TextOf(shown), box->Caption());
            EXPECT_EQ(GetWindowLongPtrW(shown, GWL_STYLE) & BS_TYPEMASK, BS_CHECKBOX);
            EXPECT_EQ(SendMessageW(shown, BM_GETCHECK, 0, 0) == BST_CHECKED, box->Checked());
        } else if (auto* edit = dynamic_cast<model::Edit*>(control)) {
            EXPECT_EQ(kind, L"Edit");
            EXPECT_EQ(TextOf(shown), edit->Text());
            EXPECT_EQ((GetWindowLongPtrW(shown, GWL_STYLE) & ES_READONLY) != 0, edit->readOnly);
        } else if (auto* group = dynamic_cast<model::RadioGroup*>(control)) {
            const auto& items = window->Controls().RadioItems(*group);
            ASSERT_EQ(items.size(), group->Items().size());
            for (size_t i = 0; i < items.size(); ++i) {
                EXPECT_EQ(TextOf(items[i]), group->Items()[i]);
                EXPECT_EQ(SendMessageW(items[i], BM_GETCHECK, 0, 0) == BST_CHECKED,
                          static_cast<int>(i) == group->ItemIndex());
            }
        } else if (dynamic_cast<model::Gauge*>(control)) {
            EXPECT_EQ(kind, PROGRESS_CLASSW);
        } else if (dynamic_cast<model::RichEdit*>(control)) {
            EXPECT_EQ(_wcsicmp(kind.c_str(), L"RICHEDIT50W"), 0) << Narrow(kind);
        } else if (dynamic_cast<model::CheckListBox*>(control)) {
            EXPECT_EQ(kind, WC_LISTVIEWW);
        } else if (dynamic_cast<model::PageControl*>(control)) {
            EXPECT_EQ(kind, WC_TABCONTROLW);
        }
        EXPECT_EQ((GetWindowLongPtrW(shown, GWL_STYLE) & WS_VISIBLE) != 0, control->Visible());
        std::string hint;
        for (const auto& line : control->hint)
            hint += (hint.empty() ? "" : "\r\n") + line;
        EXPECT_EQ(TooltipOf(shown), hint);
    }
    // A few by their literal text, so that a caption given to the wrong window shows.
    const std::pair<const char*, const char*> literal[] = {{"BitBtn1", "Instalar"},
                                                           {"Label14", "Progresso da Instalação Geral"},
                                                           {"CheckBox11", "Dat Demonstração"},
                                                           {"BitBtn19", "Fechar"},
                                                           {"Label22", "Descompactação"}};
    for (const auto& [name, caption] : literal)
        EXPECT_EQ(TextOf(Find(name)), caption) << name;
    EXPECT_EQ(TextOf(window->Handle()), form->caption);
    RECT client;
    GetClientRect(window->Handle(), &client);
    EXPECT_EQ(client.right, 450);
    EXPECT_EQ(client.bottom, 534);
}

TEST_F(Win32WindowTest, TodosAndEstacaoGoThroughTheModel) {
    Open();
    ShowTab(1);
    Click(Find("CheckBox15"));
    for (model::CheckBox* box : model::OptionsSetByTodos(*form))
        EXPECT_EQ(SendMessageW(Find(box->Name().c_str()), BM_GETCHECK, 0, 0), BST_UNCHECKED) << box->Name();
    EXPECT_EQ(SendMessageW(Find("CheckBox22"), BM_GETCHECK, 0, 0), BST_CHECKED);
    ShowTab(0);
    Click(RadioItem(form->RadioGroup2, 1)); // "Estação" shows the second tab
    EXPECT_EQ(form->RadioGroup2.ItemIndex(), 1);
    EXPECT_EQ(form->PageControl1.ActivePage(), 1);
    EXPECT_EQ(SendMessageW(Find("PageControl1"), TCM_GETCURSEL, 0, 0), 1);
    Type(Find("Edit5"), "\\\\SERVIDOR\\c");
    EXPECT_EQ(form->Edit5.Text(), "\\\\SERVIDOR\\c");
    Screenshot("configuracoes");
}

// A stop requested from outside (the system's end of the session) ends the run as closing does,
// without asking, and the window closes after it; while idle the window closes at once.
TEST_F(Win32WindowTest, AStopRequestDuringARunEndsTheRunThenCloses) {
    Open();
    ChooseOptions({&form->CheckBox3, &form->CheckBox5});
    Install([this] {
        if (!form->RunInProgress() || system->stop)
            return;
        system->stop = platform::StopRequest{"pedido de término", 143};
        Sleep(150); // past the window's next look for a stop request
        PumpMessages();
    });
    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Interrupted);
    EXPECT_EQ(form->RichEdit1.log.Last(), "*** Instalação interrompida: pedido de término");
    EXPECT_TRUE(window->Closed());
}

TEST_F(Win32WindowTest, AStopRequestWhileIdleClosesTheWindow) {
    Open();
    system->stop = platform::StopRequest{"pedido de término", 143};
    EXPECT_TRUE(PumpUntil([this] { return window->Closed(); }, 10));
}

TEST_F(Win32WindowTest, FecharClosesWhenIdleWithoutAsking) {
    Open();
    Click(Find("BitBtn19"));
    EXPECT_TRUE(window->Closed());
    EXPECT_EQ(OpenMessageBox(), nullptr);
}

// How many lines the label's caption takes in the label's font and width, and whether they fit its height.
struct CaptionLines {
    int lines;
    bool fits;
};

CaptionLines LinesOf(HWND label) {
    RECT area;
    GetClientRect(label, &area);
    HDC dc = GetDC(label);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    const std::wstring caption = Wide(TextOf(label));
    RECT drawn = area;
    DrawTextW(dc, caption.c_str(), -1, &drawn, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    return {static_cast<int>((drawn.bottom - drawn.top) / metrics.tmHeight), drawn.bottom <= area.bottom};
}

// The banner's whole caption shows on one line, in the face that stands in for the one asked
// for and in a wider one (here: the same face, larger).
TEST_F(Win32WindowTest, TheBannerShowsItsWholeCaptionOnOneLine) {
    Open();
    HWND banner = Find("Label20");
    EXPECT_EQ(TextOf(banner), "Instalação - Olvaxen Sistemas");
    for (const int points : {20, 26, 32}) {
        form->Label20.font.points = points;
        form->Label20.SetCaption("");
        form->Label20.SetCaption("Instalação - Olvaxen Sistemas");
        PumpMessages();
        const CaptionLines shown = LinesOf(banner);
        EXPECT_EQ(shown.lines, 1) << points << " pt";
        EXPECT_TRUE(shown.fits) << points << " pt";
    }
    form->Label20.font.points = 20;
}

// Whether the label's whole caption shows in it, in its font, on one line or wrapped as the
// label draws it; "" when it does, else what is cut.
std::string CutText(HWND label) {
    RECT area;
    GetClientRect(label, &area);
    HDC dc = GetDC(label);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    const std::wstring caption = Wide(TextOf(label));
    const bool oneLine = (GetWindowLongPtrW(label, GWL_STYLE) & SS_TYPEMASK) == SS_LEFTNOWORDWRAP;
    RECT needed = area;
    DrawTextW(dc, caption.c_str(), -1, &needed, DT_CALCRECT | DT_NOPREFIX | (oneLine ? DT_SINGLELINE : DT_WORDBREAK));
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    if (needed.right <= area.right && needed.bottom <= area.bottom)
        return "";
    return TextOf(label) + " needs " + std::to_string(needed.right) + "x" + std::to_string(needed.bottom) + ", has " +
           std::to_string(area.right) + "x" + std::to_string(area.bottom);
}

// Texts that are an action's only output show whole at the specified size, inside the window;
// the discovery's statuses hold their whole text in their tooltips as well.
TEST_F(Win32WindowTest, StatusesAndTransferFiguresShowWholeAtTheSpecifiedSize) {
    Open();
    form->Label23.SetCaption("Velocidade Média do Download: 999,99 Mbps");
    form->Label2.SetCaption("Figuras.zip");
    form->Label6.SetCaption("Restante: 00:00:05");
    ShowTab(1);
    Click(Find("BitBtn20")); // "Descobrir Servidor" finds neither the drive nor a server here
    EXPECT_NE(TextOf(Find("Label11")).find(" não "), std::string::npos) << TextOf(Find("Label11"));
    for (const char* name : {"Label9", "Label11"})
        EXPECT_EQ(TooltipOf(Find(name)), TextOf(Find(name))) << name;
    Screenshot("descobrir-servidor");
    RECT client;
    GetClientRect(window->Handle(), &client);
    for (const int tab : {0, 1}) {
        ShowTab(tab);
        for (const char* name : {"Label23", "Label2", "Label6", "Label9", "Label11"}) {
            HWND label = Find(name);
            if (!IsWindowVisible(label))
                continue;
            EXPECT_EQ(CutText(label), "") << name;
            RECT shown, inside;
            GetWindowRect(label, &shown);
            MapWindowPoints(nullptr, window->Handle(), reinterpret_cast<POINT*>(&shown), 2);
            EXPECT_TRUE(IntersectRect(&inside, &shown, &client) && EqualRect(&inside, &shown)) << name;
        }
    }
}

// Lines that arrive while the log shows its end stay in view: when the room shrinks (a long
// line's scroll bar, the wait line) and when they come from the second tab.
TEST_F(Win32WindowTest, TheLogKeepsItsLastLineInView) {
    Open();
    HWND log = window->Log().Window();
    const auto lastLineShown = [this, log] {
        PumpMessages();
        const auto lines = static_cast<WPARAM>(SendMessageW(log, EM_GETLINECOUNT, 0, 0));
        // The text ends with a paragraph mark: the last line of text is the one before the empty one.
        POINTL top{}, next{};
        SendMessageW(log, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&top),
                     SendMessageW(log, EM_LINEINDEX, lines - 2, 0));
        SendMessageW(log, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&next),
                     SendMessageW(log, EM_LINEINDEX, lines - 1, 0));
        RECT inside;
        GetClientRect(log, &inside);
        return top.y >= 0 && next.y <= inside.bottom;
    };
    for (int i = 0; i < 40; ++i)
        form->Log("linha " + std::to_string(i));
    form->PintaPalavras();
    EXPECT_TRUE(lastLineShown());
    form->Log("uma linha muito comprida " + std::string(300, 'x'));
    form->Label32.SetVisible(true);
    form->BitBtn21.SetVisible(true);
    EXPECT_TRUE(lastLineShown()) << "under the scroll bar or the wait line";
    ShowTab(1);
    for (int i = 0; i < 10; ++i)
        form->Log("linha de um botão " + std::to_string(i));
    ShowTab(0);
    EXPECT_TRUE(lastLineShown()) << "the second tab's lines";
    Screenshot("log-fim");
}

// The window keeps its designed size on a 96-DPI screen and grows with a denser one, its fonts
// with it (the program declares that it follows the screen's DPI, so nothing is stretched).
TEST_F(Win32WindowTest, TheLayoutFollowsTheScreensDpi) {
    Open();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    if (const std::string expected = Environment("OLV_EXPECTED_DPI"); !expected.empty()) {
        EXPECT_EQ(dpi, std::atoi(expected.c_str()));
    }
    RECT client;
    GetClientRect(window->Handle(), &client);
    EXPECT_EQ(client.right, MulDiv(450, dpi, 96));
    EXPECT_EQ(client.bottom, MulDiv(534, dpi, 96));
    RECT install;
    GetWindowRect(Find("BitBtn1"), &install);
    EXPECT_EQ(install.right - install.left, MulDiv(182, dpi, 96));
    HWND edit = Find("Edit1");
    TEXTMETRICW metrics{};
    HDC dc = GetDC(edit);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    // 8 points of the field's font: 11 pixels at 96 DPI, 16 at 144.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, MulDiv(8, dpi, 72));
    EXPECT_EQ(LinesOf(Find("Label20")).lines, 1);
    Screenshot("dpi-" + std::to_string(dpi) + "-instalacao");
    ShowTab(1);
    Screenshot("dpi-" + std::to_string(dpi) + "-configuracoes");
}

// The check list lies over the lower panel, and the button that shows it stays free to hide it.
TEST_F(Win32WindowTest, CheckListCoversTheLowerPanelAndItsButtonStaysReachable) {
    Open();
    ShowTab(1);
    Click(Find("BitBtn4"));
    HWND list = Find("CheckListBox1");
    ASSERT_TRUE(IsWindowVisible(list));
    RECT shown, button, panel, overlap;
    GetWindowRect(list, &shown);
    GetWindowRect(Find("BitBtn4"), &button);
    GetWindowRect(Find("Panel2"), &panel);
    EXPECT_FALSE(IntersectRect(&overlap, &shown, &button));
    EXPECT_TRUE(IntersectRect(&overlap, &shown, &panel) && EqualRect(&overlap, &shown));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(form->CheckListBox1.items.size()));
    Screenshot("checklist");
    Click(Find("BitBtn4"));
    EXPECT_FALSE(IsWindowVisible(list));
}

// Every item shows whole, in two columns filled one after the other, as in the other window.
TEST_F(Win32WindowTest, CheckListShowsEveryItemWholeInTwoColumns) {
    Open();
    ShowTab(1);
    Click(Find("BitBtn4"));
    HWND list = Find("CheckListBox1");
    RECT inside;
    GetClientRect(list, &inside);
    const int count = static_cast<int>(form->CheckListBox1.items.size());
    const int rows = (count + 1) / 2;
    std::vector<RECT> items(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        items[static_cast<size_t>(i)].left = LVIR_BOUNDS;
        ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&items[static_cast<size_t>(i)])));
        RECT whole;
        EXPECT_TRUE(IntersectRect(&whole, &items[static_cast<size_t>(i)], &inside) &&
                    EqualRect(&whole, &items[static_cast<size_t>(i)]))
            << "item " << i << " is cut: " << items[static_cast<size_t>(i)].left << ","
            << items[static_cast<size_t>(i)].top << " " << items[static_cast<size_t>(i)].right << ","
            << items[static_cast<size_t>(i)].bottom << " in " << inside.right << "x" << inside.bottom;
    }
    for (int i = 0; i < count; ++i) {
        const RECT& item = items[static_cast<size_t>(i)];
        const RECT& first = items[static_cast<size_t>(i < rows ? 0 : rows)];
        EXPECT_EQ(item.left, first.left) << "item " << i;
        EXPECT_EQ(item.top, items[static_cast<size_t>(i % rows)].top) << "item " << i;
    }
    EXPECT_GT(items[static_cast<size_t>(rows)].left, items[0].right - 1);
    Click(Find("BitBtn4"));
}

// Where two pictures of the same window first differ ("x,y" from the top left), or "".
std::string FirstDifference(const Picture& a, const Picture& b) {
    if (a.rows == b.rows)
        return "";
    const size_t rowBytes = static_cast<size_t>((a.header.biWidth * 3 + 3) & ~3);
    const auto at = static_cast<size_t>(
        std::mismatch(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end()).first - a.rows.begin());
    return std::to_string(at % rowBytes / 3) + "," +
           std::to_string(a.header.biHeight - 1 - static_cast<long>(at / rowBytes));
}

// Hiding the list draws the panel's labels again where it lay, without a switch of tabs.
TEST_F(Win32WindowTest, HiddenCheckListLeavesNothingBehind) {
    Open();
    ShowTab(1);
    SetFocus(Find("BitBtn4")); // the focus frame stays where it is in both pictures
    PumpMessages();
    const Picture before = Capture(window->Handle());
    Click(Find("BitBtn4"));
    ASSERT_NE(FirstDifference(Capture(window->Handle()), before), "");
    Click(Find("BitBtn4"));
    PumpMessages();
    EXPECT_EQ(FirstDifference(Capture(window->Handle()), before), "");
}

// A workstation's first installation of the programs and schemas, pressed in the real window.
TEST_F(Win32WindowTest, InstalarRunsInTheWindowAndTheLogReadsBack) {
    Open();
    Click(RadioItem(form->RadioGroup2, 1));
    Type(Find("Edit5"), "\\\\SERVIDOR\\c");
    ChooseOptions({&form->CheckBox3, &form->CheckBox5, &form->CheckBox7});
    Screenshot("antes");
    bool disabledDuringRun = false;
    bool downloading = false;
    Install([&] {
        if (!form->RunInProgress())
            return;
        disabledDuringRun = disabledDuringRun || !IsWindowEnabled(Find("BitBtn1"));
        // The first pass with a file's name shown; the fixture's files come too fast to catch half-way.
        if (!downloading && form->Label2.Caption() != "--") {
            downloading = true;
            Screenshot("durante-download");
        }
    });

    EXPECT_TRUE(disabledDuringRun);
    EXPECT_TRUE(IsWindowEnabled(Find("BitBtn1")));
    EXPECT_NE(form->LastRunOutcome(), app::LastRun::Aborted);
    EXPECT_EQ(LogText(), ModelText());
    for (const char* gauge : {"Gauge1", "Gauge2", "Gauge3"})
        EXPECT_EQ(GaugeShown(gauge), static_cast<model::Gauge*>(form->FindControl(gauge))->PercentDone()) << gauge;
    const CHARFORMAT2W banner = FormatAt("<<< PARABENS SISTEMA INSTALADO COM SUCESSO >>>");
    EXPECT_EQ(banner.crTextColor, RGB(0x00, 0x80, 0x00));
    EXPECT_TRUE(banner.dwEffects & CFE_BOLD);
    const CHARFORMAT2W start = FormatAt("*Início: ");
    EXPECT_EQ(start.crTextColor, RGB(0x00, 0x00, 0xFF));
    EXPECT_FALSE(start.dwEffects & CFE_BOLD);
    Screenshot("depois");

    // What the comparison with the other window reads: the run's lines and the gauges.
    if (const std::string result = Environment("OLV_WINDOW_RESULT"); !result.empty()) {
        std::ofstream out(result, std::ios::binary);
        const std::string text = LogText();
        out << text.substr(text.find("*Início: ")) << "Gauge1=" << GaugeShown("Gauge1")
            << " Gauge2=" << GaugeShown("Gauge2") << " Gauge3=" << GaugeShown("Gauge3") << "\n";
    }
}

TEST_F(Win32WindowTest, AnAbortedRunEndsPaintedWithInstalarBack) {
    Open(Environment("OLV_CLOSED_PORT", "9"));
    ChooseOptions({&form->CheckBox1}); // "Download cnx": the closed server makes it abort
    Install();

    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Aborted);
    EXPECT_EQ(LogText(), ModelText());
    EXPECT_EQ(FormatAt("Não Concluído").crTextColor, RGB(0xFF, 0x00, 0x00));
    EXPECT_TRUE(IsWindowEnabled(Find("BitBtn1")));
    Screenshot("abortada");
}

// The arrow keys choose within a radio group, as a click does, and never leave it.
TEST_F(Win32WindowTest, ArrowKeysChooseWithinARadioGroup) {
    Open();
    const int station = form->RadioGroup2.ItemIndex();
    HWND first = RadioItem(form->RadioGroup1, 0);
    SetFocus(first);
    PumpMessages();
    const std::pair<WPARAM, int> keys[] = {{VK_RIGHT, 1}, {VK_RIGHT, 0}, {VK_LEFT, 1}, {VK_DOWN, 0}};
    for (const auto& [key, expected] : keys) {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 0);
        PostMessageW(GetFocus(), WM_KEYUP, key, 0);
        PumpMessages();
        EXPECT_EQ(form->RadioGroup1.ItemIndex(), expected) << key;
        EXPECT_EQ(SendMessageW(RadioItem(form->RadioGroup1, expected), BM_GETCHECK, 0, 0), BST_CHECKED) << key;
    }
    EXPECT_EQ(form->RadioGroup2.ItemIndex(), station);
}

// The close box during a run asks; "Sim" leaves the run and closes after it, "Não" lets the run
// finish and keeps the window open.
struct CloseAnswer {
    int button;
    app::LastRun outcome;
    bool closed;
};

class Win32CloseTest : public Win32WindowTest, public ::testing::WithParamInterface<CloseAnswer> {};

TEST_P(Win32CloseTest, ClosingDuringARunAsksFirst) {
    Open();
    ChooseOptions({&form->CheckBox3, &form->CheckBox5});
    std::string question;
    bool asked = false;
    Install([&] {
        if (!form->RunInProgress())
            return;
        HWND box = OpenMessageBox();
        if (!asked && !box) {
            asked = true;
            PostMessageW(window->Handle(), WM_CLOSE, 0, 0);
        } else if (box && GetDlgItem(box, IDYES)) {
            question = BoxText(box);
            EXPECT_EQ(TextOf(GetDlgItem(box, IDYES)), "Sim");
            EXPECT_EQ(TextOf(GetDlgItem(box, IDNO)), "Não");
            PostMessageW(box, WM_COMMAND, GetParam().button, 0);
        }
    });
    EXPECT_EQ(question.rfind("Uma instalação está em andamento.", 0), 0u) << question;
    EXPECT_EQ(form->LastRunOutcome(), GetParam().outcome);
    EXPECT_EQ(window->Closed(), GetParam().closed);
}

INSTANTIATE_TEST_SUITE_P(Answers, Win32CloseTest,
                         ::testing::Values(CloseAnswer{IDYES, app::LastRun::Abandoned, true},
                                           CloseAnswer{IDNO, app::LastRun::Completed, false}),
                         [](const auto& info) { return info.param.button == IDYES ? "Sim" : "Nao"; });

// The close question holds nothing: left open, the run goes on behind it to its end, and "Sim"
// then closes the window with nothing left to stop.
TEST_F(Win32WindowTest, TheRunGoesOnBehindTheCloseQuestion) {
    Open();
    ChooseOptions({&form->CheckBox3, &form->CheckBox5});
    bool closeSent = false, runGoingWhenAsked = false;
    int questions = 0;
    HWND question = nullptr;
    ULONGLONG askedAt = 0;
    Install([&] {
        HWND box = OpenMessageBox();
        if (box && GetDlgItem(box, IDYES)) {
            if (box != question) {
                ++questions;
                question = box;
                askedAt = GetTickCount64();
                runGoingWhenAsked = form->RunInProgress();
                EXPECT_EQ(BoxText(box), app::TForm1::kCloseQuestion);
            }
            // A run held by the question would never end: it is answered after a while anyway.
            if (form->RunInProgress() && GetTickCount64() - askedAt > 20000)
                PostMessageW(box, WM_COMMAND, IDNO, 0);
            return;
        }
        if (!closeSent && form->RunInProgress()) {
            closeSent = true;
            PostMessageW(window->Handle(), WM_CLOSE, 0, 0);
        }
    });
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(IsWindow(question)) << "the question was answered before the run ended";
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(runGoingWhenAsked);
    EXPECT_EQ(form->LastRunOutcome(), app::LastRun::Completed);
    EXPECT_FALSE(window->Closed());
    EXPECT_FALSE(IsWindowEnabled(window->Handle())); // modal to the window while open
    if (const std::string folder = Environment("OLV_SCREENSHOTS_BMP"); !folder.empty())
        SaveBitmap(question, folder + "\\pergunta-fechar.bmp");
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    EXPECT_TRUE(PumpUntil([this] { return window->Closed(); }, 30));
}

} // namespace
} // namespace olv::winui
