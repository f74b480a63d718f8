#pragma once
// How the model's colours and fonts become Qt's.
#include "model/controls.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace olv::qt {

// The toolkit's and the system's own colours give no colour of ours: the widget keeps its palette's.
std::optional<QColor> ToQColor(model::Rgb color);
// The window's fonts are not installed here; the same point size in a sans serif font stands in.
QFont ToQFont(const model::FontStyle& style);
QString ToQString(const std::string& text);
// Where the character `codePoints` of the text starts, in the UTF-16 units Qt counts in.
int Utf16Offset(const QString& text, size_t codePoints);
// Tooltip lines become one text with line breaks.
QString JoinLines(const std::vector<std::string>& lines);

// Which palette roles carry a control's text colour and its background.
struct ColorRoles {
    QPalette::ColorRole text = QPalette::WindowText;
    QPalette::ColorRole background = QPalette::Window;
    bool fillBackground = true; // a background of its own needs the widget to paint it
};

// The application's title, a style that draws the palette's colours faithfully, and the
// window's default font.
void SetUpApplication();

// Applies the model's font and colours to the widget, starting from `base` each time so that a
// colour set back to the default is undone.
void ApplyLook(QWidget* widget, const model::Control& control, const QPalette& base, const ColorRoles& roles);

} // namespace olv::qt
