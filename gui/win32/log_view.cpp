#include "gui/win32/log_view.h"

#include "gui/win32/look.h"
#include "platform/win32/wide.h"
#include "text/encoding.h"

#include <richedit.h>

namespace olv::winui {
namespace {

// Where the character `codePoints` of a line starts, in the UTF-16 units the control counts in.
LONG Utf16Offset(const std::u32string& line, size_t codePoints) {
    LONG offset = 0;
    for (size_t n = 0; n < codePoints && n < line.size(); ++n)
        offset += line[n] > 0xFFFF ? 2 : 1;
    return offset;
}

COLORREF BaseColor(const model::RichEdit& model) {
    return OwnColor(model.font.color).value_or(GetSysColor(COLOR_WINDOWTEXT));
}

// Keeps the selection and the scrolled place while text is added or painted out of sight.
class KeptView {
public:
    explicit KeptView(HWND window) : window_(window) {
        SendMessageW(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
        SendMessageW(window_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
        SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    }
    ~KeptView() {
        SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
        SendMessageW(window_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
        SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(window_, nullptr, TRUE);
    }
    KeptView(const KeptView&) = delete;
    KeptView& operator=(const KeptView&) = delete;

private:
    HWND window_;
    CHARRANGE selection_{};
    POINT scroll_{};
};

} // namespace

LogView::LogView(model::RichEdit& model, HWND parent, RECT area) : model_(model) {
    // The rich edit control of version 4.1 and later lives in this library.
    LoadLibraryW(L"msftedit.dll");
    window_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"RICHEDIT50W", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_CLIPSIBLINGS | ES_MULTILINE |
                                  ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                              area.left, area.top, area.right - area.left, area.bottom - area.top, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SendMessageW(window_, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    Restyle();
    const auto& lines = model_.log.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        LineAppended(lines[i]);
        PaintLine(i);
    }
    model_.log.AddObserver(this);
}

LogView::~LogView() {
    model_.log.RemoveObserver(this);
}

void LogView::Restyle() {
    SendMessageW(window_, EM_SETBKGNDCOLOR, 0,
                 static_cast<LPARAM>(OwnColor(model_.background).value_or(GetSysColor(COLOR_WINDOW))));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE;
    format.crTextColor = BaseColor(model_);
    format.dwEffects = model_.font.italic ? CFE_ITALIC : 0;
    format.yHeight = model_.font.points * 20;
    const std::wstring face = InstalledFace(model_.font.name);
    wcsncpy(format.szFaceName, face.c_str(), LF_FACESIZE - 1);
    SendMessageW(window_, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    SendMessageW(window_, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

// Every line ends with a paragraph mark, so the end of the text lies at the start of an empty
// line. Lines added later do not carry the caret along: it stays until the next painting moves it.
// A view that showed the end keeps showing it, the new line and a scroll bar it brings included.
void LogView::LineAppended(const model::LogLine& line) {
    const std::wstring text = platform::win32::Wide(line.text) + L"\r";
    const bool showingEnd = ShowsEnd();
    if (!IsWindowVisible(window_))
        addedUnseen_ = true;
    {
        const KeptView kept(window_);
        SetFormat(end_, end_, BaseColor(model_), false); // the text put at the end takes the base look
        SendMessageW(window_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    starts_.push_back(end_);
    end_ += static_cast<LONG>(text.size());
    if (showingEnd)
        ShowEnd();
}

void LogView::LinesPainted(size_t first, size_t end) {
    {
        const KeptView kept(window_);
        for (size_t i = first; i < end; ++i)
            PaintLine(i);
    }
    if (!IsWindowVisible(window_))
        paintedUnseen_ = true;
}

void LogView::SetFormat(LONG start, LONG end, COLORREF color, bool bold) {
    CHARRANGE range{start, end};
    SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR | CFM_BOLD;
    format.crTextColor = color;
    format.dwEffects = bold ? CFE_BOLD : 0;
    SendMessageW(window_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void LogView::PaintLine(size_t index) {
    if (index >= starts_.size() || index >= model_.log.Size())
        return;
    const model::LogLine& line = model_.log.Lines()[index];
    const std::u32string decoded = text::DecodeUtf8(line.text);
    const LONG start = starts_[index];
    // Painting again starts from the base look.
    SetFormat(start, start + Utf16Offset(decoded, decoded.size()), BaseColor(model_), false);
    for (const auto& span : line.spans) {
        SetFormat(start + Utf16Offset(decoded, span.start), start + Utf16Offset(decoded, span.start + span.length),
                  OwnColor(span.color).value_or(BaseColor(model_)), span.bold);
    }
}

void LogView::SyncCaret() {
    if (model_.caretLine == shownCaret_)
        return;
    shownCaret_ = model_.caretLine;
    const LONG at = model_.caretLine < starts_.size() ? starts_[model_.caretLine] : end_;
    SendMessageW(window_, EM_SETSEL, at, at);
    SendMessageW(window_, EM_SCROLLCARET, 0, 0);
    if (IsWindowVisible(window_))
        SetFocus(window_);
}

void LogView::Shown() {
    if (addedUnseen_) {
        addedUnseen_ = false;
        ShowEnd();
    }
    if (!paintedUnseen_)
        return;
    paintedUnseen_ = false;
    SendMessageW(window_, EM_SETSEL, end_, end_);
    SendMessageW(window_, EM_SCROLLCARET, 0, 0);
}

bool LogView::ShowsEnd() const {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(window_, SB_VERT, &info) || info.nPage == 0 || info.nMax < static_cast<int>(info.nPage))
        return true; // nothing to scroll
    return info.nPos + static_cast<int>(info.nPage) >= info.nMax;
}

void LogView::ShowEnd() {
    SendMessageW(window_, WM_VSCROLL, SB_BOTTOM, 0);
}

} // namespace olv::winui
