#include "gui/qt/look.h"

#include "text/encoding.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

namespace olv::qt {
namespace {

// Window fonts of the original platform, drawn here with a font that ships with the system.
const char* const kStandInFamily = "DejaVu Sans";
const char* const kMissingFamilies[] = {"MS Sans Serif", "MS Reference Sans Serif"};

QString Family(const std::string& name) {
    for (const char* missing : kMissingFamilies) {
        if (name == missing)
            return kStandInFamily;
    }
    return ToQString(name);
}

} // namespace

std::optional<QColor> ToQColor(model::Rgb color) {
    if (color == model::kDefaultColor || color == model::kWindowText)
        return std::nullopt;
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

QFont ToQFont(const model::FontStyle& style) {
    QFont font(Family(style.name), style.points);
    // The stand-in runs wider than the fonts the window was laid out for; its condensed face
    // keeps every caption within the window's designed width.
    if (font.family() == kStandInFamily)
        font.setStretch(QFont::SemiCondensed);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

QString ToQString(const std::string& text) {
    // Bytes that are not UTF-8 show as U+FFFD, as everywhere else in the installer.
    const std::u32string codePoints = text::DecodeUtf8(text);
    return QString::fromUcs4(codePoints.data(), static_cast<qsizetype>(codePoints.size()));
}

int Utf16Offset(const QString& text, size_t codePoints) {
    int offset = 0;
    for (size_t n = 0; n < codePoints && offset < text.size(); ++n)
        offset += text.at(offset).isHighSurrogate() && offset + 1 < text.size() ? 2 : 1;
    return offset;
}

QString JoinLines(const std::vector<std::string>& lines) {
    QStringList parts;
    for (const auto& line : lines)
        parts << ToQString(line);
    return parts.join('\n');
}

namespace {

// Qt's own texts (the log's context menu, the standard buttons) in Brazilian Portuguese, from
// the translations installed with Qt; without them they stay in English.
void LoadQtTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void SetUpApplication() {
    LoadQtTranslations();
    QApplication::setApplicationName("Instalador Olvaxen");
    QApplication::setStyle("Fusion");
    QApplication::setFont(ToQFont(model::FontStyle{}));
}

void ApplyLook(QWidget* widget, const model::Control& control, const QPalette& base, const ColorRoles& roles) {
    widget->setFont(ToQFont(control.font));
    QPalette palette = base;
    if (const auto text = ToQColor(control.font.color))
        palette.setColor(roles.text, *text);
    const auto background = ToQColor(control.background);
    if (background)
        palette.setColor(roles.background, *background);
    widget->setPalette(palette);
    if (roles.fillBackground)
        widget->setAutoFillBackground(background.has_value());
}

} // namespace olv::qt
