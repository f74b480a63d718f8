// "Instalação": the banner, the kind of installation, the shortcuts, "Instalar", the progress
// bars and the run log, which takes whatever height the window has left. "Configurações
// avançadas": the advice panel above; below it the site fields, the data source displays, the
// maintenance buttons and the options of the run, with the check list over them when shown.
#include "gui/win32/pages.h"

#include "gui/win32/check_list.h"
#include "gui/win32/look.h"
#include "gui/win32/pictures.h"

#include <algorithm>
#include <vector>

namespace olv::winui {
namespace {

constexpr COLORREF kBannerColor = RGB(0x20, 0x40, 0x5E);
constexpr int kGaugeWidth = 423;
constexpr int kWaitLineBottom = 353; // the log starts here while the wait line shows
constexpr int kTransferBottom = 328; // and here otherwise
constexpr int kRowHeight = 21;
constexpr int kButtonRow = 25; // a row of maintenance buttons
constexpr int kButtonsTop = 286;
// Below the four rows of maintenance buttons and the row of checks.
constexpr int kOptionsTop = kButtonsTop + 5 * kButtonRow;
constexpr int kOptionRow = 17;

// Lengths here are those of a 96-DPI screen; the screen's own come out.
RECT Box(int left, int top, int width, int height) {
    return {Scaled(left), Scaled(top), Scaled(left + width), Scaled(top + height)};
}

int Width(HWND window) {
    RECT area;
    GetClientRect(window, &area);
    return Unscaled(area.right);
}

void Banner(app::TForm1& form, Bindings& b, HWND page, int width) {
    b.Fill(page, Box(4, 4, width - 8, 58), kBannerColor);
    b.SetBehind(form.Label20, kBannerColor);
    b.SetBehind(form.Label31, kBannerColor);
    b.OneLineLabel(form.Label20, page, Box(8, 6, width - 16, 34), SS_CENTER);
    b.Label(form.Label31, page, Box(8, 42, width - 16, 16), SS_CENTER);
    b.Label(form.Label10, page, Box(4, 66, width - 8, 16), SS_CENTER);
}

// The three desktop shortcuts: a bare box beside its label.
void Shortcuts(app::TForm1& form, Bindings& b, HWND page) {
    const std::pair<model::CheckBox*, model::Label*> rows[] = {
        {&form.CheckBox22, &form.Label25}, {&form.CheckBox24, &form.Label26}, {&form.CheckBox25, &form.Label27}};
    int top = 126;
    for (const auto& [box, caption] : rows) {
        b.CheckBox(*box, page, Box(196, top, 16, 18));
        b.Label(*caption, page, Box(216, top + 2, 120, 16));
        top += 22;
    }
}

void Gauges(app::TForm1& form, Bindings& b, HWND page, int width) {
    const std::pair<model::Label*, model::Gauge*> rows[] = {
        {&form.Label14, &form.Gauge2}, {&form.Label21, &form.Gauge1}, {&form.Label22, &form.Gauge3}};
    const int left = (width - kGaugeWidth) / 2;
    int top = 188;
    for (const auto& [caption, gauge] : rows) {
        b.Label(*caption, page, Box(left, top, kGaugeWidth, 14));
        b.Gauge(*gauge, page, Box(left, top + 15, kGaugeWidth, 18));
        top += 36;
    }
    // The transfer's figures, each on a line of its own so that it shows whole.
    b.Label(form.Label23, page, Box(left, 296, kGaugeWidth, 14), SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS);
    b.Label(form.Label2, page, Box(left, 311, kGaugeWidth, 14), SS_LEFTNOWORDWRAP | SS_PATHELLIPSIS);
    // Shown only while the run waits for a setup program.
    b.Label(form.Label32, page, Box(left, 333, 315, 14), SS_LEFTNOWORDWRAP);
    b.Button(form.BitBtn21, page, Box(width - 110, 329, 104, 22));
}

void AdvicePanel(app::TForm1& form, Bindings& b, HWND page, int width) {
    b.Panel(form.Panel1, page, Box(4, 4, width - 8, 72));
    b.Label(form.Label19, page, Box(10, 9, width - 150, 62));
    b.Button(form.Button1, page, Box(width - 132, 12, 122, 24));
    b.Button(form.BitBtn20, page, Box(width - 132, 42, 122, 24));
}

constexpr int kField = 124; // where the second tab's fields start, right of their captions

void Caption(Bindings& b, model::Label& label, HWND page, int top) {
    b.Label(label, page, Box(10, top + 3, kField - 12, 16), SS_LEFTNOWORDWRAP);
}

// Install root, server, drive letter and the data dictionaries, in three columns: caption,
// field, and a button or note beside the field. The server's status names two candidates: a
// row of its own, as wide as the panel, so that it shows whole.
void SiteFields(app::TForm1& form, Bindings& b, HWND page, int width) {
    constexpr int kNote = 342; // where the notes beside the fields start
    constexpr int kFieldWidth = kNote - 4 - kField;
    constexpr int kRow = 23;
    const int right = width - 10;
    int top = 86;
    Caption(b, form.Label13, page, top);
    b.Edit(form.Edit1, page, Box(kField, top, 90, kRowHeight));
    b.Label(form.Label5, page, Box(kField + 96, top + 3, 120, 16));
    top += kRow;
    Caption(b, form.Label24, page, top);
    b.Edit(form.Edit5, page, Box(kField, top, right - kField, kRowHeight));
    top += kRow;
    Caption(b, form.Label12, page, top);
    b.Edit(form.Edit4, page, Box(kField, top, 40, kRowHeight));
    b.Button(form.BitBtn17, page, Box(kField + 46, top - 1, 64, 23));
    b.Label(form.Label9, page, Box(kField + 116, top + 3, right - kField - 116, 16), SS_LEFTNOWORDWRAP);
    top += kRow;
    b.Label(form.Label11, page, Box(10, top + 1, right - 10, 16), SS_LEFTNOWORDWRAP);
    top += 18;
    Caption(b, form.Label6, page, top);
    b.Edit(form.Edit6, page, Box(kField, top, kFieldWidth, kRowHeight));
    b.Label(form.Label1, page, Box(kNote, top + 3, right - kNote, 16), SS_LEFTNOWORDWRAP);
    top += kRow;
    b.Button(form.BitBtn15, page, Box(10, top - 1, 60, 23));
    b.Edit(form.Edit8, page, Box(kField, top, kFieldWidth, kRowHeight));
    b.Label(form.Label8, page, Box(kNote, top + 3, right - kNote, 16), SS_LEFTNOWORDWRAP);
    top += kRow;
    b.Edit(form.Edit11, page, Box(kField, top, kFieldWidth, kRowHeight));
    b.Label(form.Label29, page, Box(kNote, top + 3, right - kNote, 16), SS_LEFTNOWORDWRAP);
    top += kRow + 1;
    Caption(b, form.Label7, page, top);
    b.Edit(form.Edit7, page, Box(kField, top, kFieldWidth, kRowHeight));
    b.Button(form.BitBtn14, page, Box(kNote, top - 1, right - kNote, 23));
    top += kRow + 1;
    b.Label(form.Label16, page, Box(kField, top, right - kField, 16), SS_LEFTNOWORDWRAP);
}

// The maintenance buttons, as rows of a four-column grid: {button, columns it spans}.
void MaintenanceButtons(app::TForm1& form, Bindings& b, HWND page, int width) {
    const std::vector<std::vector<std::pair<model::Button*, int>>> rows = {
        {{&form.BitBtn3, 2}, {&form.BitBtn16, 2}},
        {{&form.Button2, 2}, {&form.BitBtn18, 2}},
        {{&form.BitBtn10, 1}, {&form.BitBtn11, 1}, {&form.BitBtn7, 1}, {&form.BitBtn8, 1}},
        {{&form.BitBtn9, 1}, {&form.BitBtn13, 1}, {&form.BitBtn4, 1}, {&form.BitBtn12, 1}},
    };
    const int column = (width - 20) / 4;
    int top = kButtonsTop;
    for (const auto& row : rows) {
        int left = 10;
        for (const auto& [button, span] : row) {
            b.Button(*button, page, Box(left, top, column * span - 3, 23));
            left += column * span;
        }
        top += kButtonRow;
    }
    // The checks before and after a run, in one row: each as wide as its caption needs.
    int left = 10;
    for (const auto& [button, share] : model::CheckButtons(form)) {
        const int buttonWidth = (width - 20) * share / 100;
        b.Button(*button, page, Box(left, top, buttonWidth - 3, 23));
        left += buttonWidth;
    }
}

// "Todos" above the twelve options it sets, in three columns; the middle one holds the short captions.
void Options(app::TForm1& form, Bindings& b, HWND page, int width) {
    constexpr int kColumns = 3;
    constexpr int kShare[kColumns] = {39, 22, 39}; // percent of the width
    b.CheckBox(form.CheckBox15, page, Box(10, kOptionsTop, 140, 18));
    const auto options = model::OptionsSetByTodos(form);
    const int perColumn = static_cast<int>((options.size() + kColumns - 1) / kColumns);
    int left = 10;
    for (int column = 0; column < kColumns; ++column) {
        const int columnWidth = (width - 20) * kShare[column] / 100;
        for (int row = 0; row < perColumn; ++row) {
            const size_t i = static_cast<size_t>(column * perColumn + row);
            if (i < options.size())
                b.CheckBox(*options[i], page,
                           Box(left, kOptionsTop + 18 + row * kOptionRow, columnWidth - 2, kOptionRow));
        }
        left += columnWidth;
    }
}

RECT PlaceIn(HWND window, HWND parent) {
    RECT area;
    GetWindowRect(window, &area);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

} // namespace

void BuildFirstPage(app::TForm1& form, Bindings& b, HWND page, Pages& pages) {
    const int width = Width(page);
    b.SetBackdrop(page, kFirstPageColor);
    Banner(form, b, page, width);
    // "1ª Instalação" needs more room than "Servidor" and "Estação".
    const int kinds = (width - 18) * 4 / 7;
    b.RadioGroup(form.RadioGroup1, page, Box(6, 86, kinds, 30));
    b.RadioGroup(form.RadioGroup2, page, Box(12 + kinds, 86, width - 18 - kinds, 30));
    SetPicture(b.Button(form.BitBtn1, page, Box(6, 122, 182, 60)), Picture::Confirm, Scaled(32));
    Shortcuts(form, b, page);
    SetPicture(b.Button(form.BitBtn19, page, Box(width - 86, 154, 80, 28)), Picture::Close, Scaled(16));
    Gauges(form, b, page, width);
    pages.log = std::make_unique<LogView>(form.RichEdit1, page, Box(4, kTransferBottom, width - 8, 100));
    b.Bind(
        form.RichEdit1, pages.log->Window(), [log = pages.log.get()] { log->Restyle(); }, false);
}

void BuildSecondPage(app::TForm1& form, Bindings& b, HWND page, Pages& pages) {
    const int width = Width(page);
    AdvicePanel(form, b, page, width);
    pages.lowerPanel = b.Panel(form.Panel2, page, Box(4, 80, width - 8, 420));
    SiteFields(form, b, page, width);
    MaintenanceButtons(form, b, page, width);
    Options(form, b, page, width);
    // The hidden lists hold data for the handlers.
    b.ListBox(form.ListBox1, page, Box(10, 300, 100, 60));
    b.ListBox(form.ListBox2, page, Box(120, 300, 100, 60));
    pages.checkList = std::make_unique<CheckListView>(form.CheckListBox1, page);
    b.Bind(form.CheckListBox1, pages.checkList->Window(), [list = pages.checkList.get()] { list->Refresh(); });
}

void LayoutPages(app::TForm1& form, Bindings& b, Pages& pages, SIZE size) {
    const bool waiting = form.Label32.Visible() || form.BitBtn21.Visible();
    const int top = Scaled(waiting ? kWaitLineBottom : kTransferBottom);
    const int edge = Scaled(4);
    const bool showingEnd = pages.log->ShowsEnd(); // and keeps showing it in less room
    MoveWindow(pages.log->Window(), edge, top, size.cx - 2 * edge, std::max<int>(Scaled(40), size.cy - top - edge),
               TRUE);
    if (showingEnd)
        pages.log->ShowEnd();
    const int panelTop = Scaled(80);
    MoveWindow(pages.lowerPanel, edge, panelTop, size.cx - 2 * edge,
               std::max<int>(Scaled(100), size.cy - panelTop - edge), TRUE);
    pages.checkList->Place(PlaceIn(pages.lowerPanel, pages.second), PlaceIn(b.WindowOf("BitBtn4"), pages.second));
}

} // namespace olv::winui
