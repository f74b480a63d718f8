#pragma once
// How the model's colours and fonts become Windows' own: colour values, fonts and brushes made
// once and kept for the window's life.
#include "model/controls.h"
#include "platform/win32/windows_api.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace olv::winui {

// The toolkit's and the system's own colours give no colour of ours.
std::optional<COLORREF> OwnColor(model::Rgb color);
COLORREF ToColorRef(model::Rgb color);
// The installed outline font of that name, or the one that stands in for it.
std::wstring InstalledFace(const std::string& name);
// The window is laid out in the pixels of a 96-DPI screen; on a denser screen every length
// grows with the screen's DPI (read once: the program follows the system's DPI), so the window
// keeps its proportions and is drawn sharp, not stretched.
int Scaled(int length);
// A length of the screen back in 96-DPI pixels.
int Unscaled(int pixels);
// Tooltip lines become one text with line breaks.
std::wstring JoinLines(const std::vector<std::string>& lines);

class Look {
public:
    Look() = default;
    ~Look();
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;

    HFONT Font(const model::FontStyle& style);
    // The font of `style`, a point smaller at a time until `text` fits on one line of `width`
    // pixels: the face drawn may be wider than the one asked for.
    HFONT FontFitting(model::FontStyle style, const std::wstring& text, int width);
    HBRUSH Brush(COLORREF color);

private:
    std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts_;
    std::map<COLORREF, HBRUSH> brushes_;
};

} // namespace olv::winui
