#include "gui/win32/question_box.h"

#include "gui/win32/look.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace olv::winui {
namespace {

struct Question {
    HWND owner;
    std::wstring text;
    std::function<void(bool)> answered;
    HFONT font = nullptr;
};

// The font the system's message boxes use.
HFONT MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return nullptr;
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

SIZE TextSize(HWND box, HFONT font, const std::wstring& text, int widest) {
    HDC dc = GetDC(box);
    HGDIOBJ before = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    RECT area{0, 0, widest, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, before);
    ReleaseDC(box, dc);
    return {area.right - area.left, area.bottom - area.top};
}

HWND Child(HWND box, const wchar_t* type, const std::wstring& text, DWORD style, int id, HFONT font) {
    HWND child = CreateWindowExW(0, type, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, box,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (font)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// The icon, the text beside it and the two answers under it, the box sized to hold them and
// centred on its owner.
void Build(HWND box, Question& question) {
    question.font = MessageFont();
    const int margin = Scaled(12), gap = Scaled(10);
    const int icon = GetSystemMetrics(SM_CXICON);
    const SIZE text = TextSize(box, question.font, question.text, Scaled(380));
    const int buttonWidth = Scaled(88), buttonHeight = Scaled(26);

    HWND picture = Child(box, L"Static", L"", SS_ICON, -1, nullptr);
    SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_QUESTION)), 0);
    SetWindowPos(picture, nullptr, margin, margin, icon, icon, SWP_NOZORDER);
    HWND words = Child(box, L"Static", question.text, SS_LEFT | SS_NOPREFIX, -1, question.font);
    const int textLeft = margin + icon + gap;
    const int textTop = margin + std::max(0, (icon - static_cast<int>(text.cy)) / 2);
    SetWindowPos(words, nullptr, textLeft, textTop, text.cx, text.cy, SWP_NOZORDER);

    const int contentWidth = textLeft + std::max<int>(text.cx, 2 * buttonWidth + gap) + margin;
    const int buttonsTop = std::max<int>(margin + icon, textTop + text.cy) + gap + Scaled(4);
    // Made in the order Tab moves between them: "Sim", then "Não".
    HWND yes = Child(box, L"Button", L"Sim", WS_TABSTOP | BS_PUSHBUTTON, IDYES, question.font);
    HWND no = Child(box, L"Button", L"Não", WS_TABSTOP | BS_DEFPUSHBUTTON, IDNO, question.font);
    SetWindowPos(yes, nullptr, contentWidth - margin - 2 * buttonWidth - gap, buttonsTop, buttonWidth, buttonHeight,
                 SWP_NOZORDER);
    SetWindowPos(no, nullptr, contentWidth - margin - buttonWidth, buttonsTop, buttonWidth, buttonHeight, SWP_NOZORDER);

    RECT frame{0, 0, contentWidth, buttonsTop + buttonHeight + margin};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT owner{};
    GetWindowRect(question.owner, &owner);
    const int left = owner.left + ((owner.right - owner.left) - width) / 2;
    const int top = owner.top + ((owner.bottom - owner.top) - height) / 2;
    SetWindowPos(box, nullptr, left, top, width, height, SWP_NOZORDER);
    SendMessageW(box, DM_SETDEFID, IDNO, 0);
    SetFocus(no);
}

// The owner is enabled again before the box goes, so that it, not another program, is active
// next; the answer is given once the box is gone.
void Answer(HWND box, bool yes) {
    auto* question = reinterpret_cast<Question*>(GetWindowLongPtrW(box, DWLP_USER));
    if (!question)
        return;
    std::function<void(bool)> answered = std::move(question->answered);
    EnableWindow(question->owner, TRUE);
    DestroyWindow(box);
    if (answered)
        answered(yes);
}

// stdcall, as 32-bit Windows calls its dialog procedures.
INT_PTR CALLBACK QuestionProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        Build(box, *reinterpret_cast<Question*>(lParam));
        return FALSE; // the focus is set already
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDYES:
            Answer(box, true);
            return TRUE;
        case IDNO:
        case IDCANCEL:
            Answer(box, false);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        Answer(box, false);
        return TRUE;
    case WM_NCDESTROY: {
        auto* question = reinterpret_cast<Question*>(GetWindowLongPtrW(box, DWLP_USER));
        SetWindowLongPtrW(box, DWLP_USER, 0);
        if (question && question->font)
            DeleteObject(question->font);
        delete question;
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// A dialog with no controls in its template (they are made and laid out in pixels when it
// starts): the header, then no menu, the standard class and the title.
std::vector<WORD> Template(const std::wstring& title) {
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
    header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    header->dwExtendedStyle = WS_EX_DLGMODALFRAME;
    header->cdit = 0;
    words.push_back(0); // menu
    words.push_back(0); // class
    words.insert(words.end(), title.begin(), title.end());
    words.push_back(0);
    return words;
}

} // namespace

void AskWithoutWaiting(HWND owner, const std::wstring& title, const std::wstring& text,
                       std::function<void(bool)> answered) {
    auto question = std::make_unique<Question>(Question{owner, text, std::move(answered)});
    const std::vector<WORD> words = Template(title);
    HWND box = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                          owner, QuestionProcedure, reinterpret_cast<LPARAM>(question.get()));
    if (!box) {
        // No box could be made: the question is answered as its close box would.
        if (question->answered)
            question->answered(false);
        return;
    }
    question.release(); // the box owns it now, until WM_NCDESTROY
    EnableWindow(owner, FALSE);
    ShowWindow(box, SW_SHOW);
}

} // namespace olv::winui
