#include "gui/win32/look.h"

#include "platform/win32/wide.h"

#include <algorithm>

namespace olv::winui {
namespace {

// Where the window's outline font is not installed (the old faces under Wine), one that every
// system has stands in; the original's condensed faces need a narrow one.
const wchar_t* const kStandIn = L"Tahoma";
constexpr int kDesignDpi = 96;

// Windows' callbacks are stdcall on 32-bit Windows: a named function, not a lambda.
int CALLBACK NoteOutlineFont(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM result) {
    if (type & TRUETYPE_FONTTYPE)
        *reinterpret_cast<bool*>(result) = true;
    return 1;
}

bool OutlineFontInstalled(const std::wstring& name) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteOutlineFont, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

int ScreenDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return value > 0 ? value : kDesignDpi;
    }();
    return dpi;
}

} // namespace

int Scaled(int length) {
    return MulDiv(length, ScreenDpi(), kDesignDpi);
}

int Unscaled(int pixels) {
    return MulDiv(pixels, kDesignDpi, ScreenDpi());
}

std::optional<COLORREF> OwnColor(model::Rgb color) {
    if (color == model::kDefaultColor || color == model::kWindowText)
        return std::nullopt;
    return ToColorRef(color);
}

COLORREF ToColorRef(model::Rgb color) {
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

std::wstring InstalledFace(const std::string& name) {
    const std::wstring face = platform::win32::Wide(name);
    return OutlineFontInstalled(face) ? face : kStandIn;
}

std::wstring JoinLines(const std::vector<std::string>& lines) {
    std::wstring joined;
    for (const auto& line : lines) {
        if (!joined.empty())
            joined += L"\r\n";
        joined += platform::win32::Wide(line);
    }
    return joined;
}

Look::~Look() {
    for (const auto& [key, font] : fonts_)
        DeleteObject(font);
    for (const auto& [key, brush] : brushes_)
        DeleteObject(brush);
}

HFONT Look::Font(const model::FontStyle& style) {
    const auto key = std::make_tuple(style.name, style.points, style.bold, style.italic);
    if (const auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(style.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    // Outline fonts only: the old bitmap faces do not scale to the banner's size.
    const std::wstring face = InstalledFace(style.name);
    HFONT font =
        CreateFontW(height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, style.italic, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
    fonts_.emplace(key, font);
    return font;
}

HFONT Look::FontFitting(model::FontStyle style, const std::wstring& text, int width) {
    constexpr int kSmallest = 6;
    HDC screen = GetDC(nullptr);
    HFONT font = Font(style);
    for (;;) {
        const HGDIOBJ old = SelectObject(screen, font);
        RECT line{0, 0, 0, 0};
        DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &line,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen, &metrics);
        SelectObject(screen, old);
        // An italic face leans past its advance by up to its overhang (or about a character's slant).
        const int lean = style.italic ? std::max<int>(metrics.tmOverhang, metrics.tmAveCharWidth / 2) : 0;
        if (line.right + lean <= width || style.points <= kSmallest)
            break;
        --style.points;
        font = Font(style);
    }
    ReleaseDC(nullptr, screen);
    return font;
}

HBRUSH Look::Brush(COLORREF color) {
    if (const auto it = brushes_.find(color); it != brushes_.end())
        return it->second;
    HBRUSH brush = CreateSolidBrush(color);
    brushes_.emplace(color, brush);
    return brush;
}

} // namespace olv::winui
