#include "config/ini_key_editor.h"

#include "config/ini_text.h"
#include "text/encoding.h"

#include <optional>

namespace olv::config {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

// UTF-16LE (after its mark) to UTF-8; nothing when it is not well formed.
std::optional<std::string> FromUtf16(std::string_view bytes) {
    const auto units = text::Utf16FromLeBytes(bytes);
    if (!units || !text::IsWellFormedUtf16(*units))
        return std::nullopt;
    return text::Utf16ToUtf8(*units);
}

} // namespace

Status IniKeyEditor::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    std::string bytes;
    if (files_.FileExists(fileName_)) {
        auto read = files_.ReadFile(fileName_);
        if (!read)
            return read.AsStatus(); // an unreadable file is not replaced by one holding this key alone
        bytes = std::move(read).Value();
    }
    const std::string_view text = bytes;
    if (text.substr(0, kUtf16Mark.size()) == kUtf16Mark) {
        const auto utf8 = FromUtf16(text.substr(kUtf16Mark.size()));
        if (!utf8)
            return Status::Error("UTF-16 malformado: " + fileName_);
        const std::string edited = SetIniKey(*utf8, section, key, value, LineEndOf(*utf8));
        return files_.WriteFile(fileName_, std::string(kUtf16Mark) + text::Utf16LeBytes(text::Utf8ToUtf16(edited)));
    }
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        const std::string_view body = text.substr(kUtf8Mark.size());
        return files_.WriteFile(fileName_,
                                std::string(kUtf8Mark) + SetIniKey(body, section, key, value, LineEndOf(body)));
    }
    // Edited as UTF-8, so that names compare as everywhere else; every byte comes back as it was.
    const std::string utf8 = text::Cp1252ToUtf8(text);
    return files_.WriteFile(fileName_, text::Utf8ToCp1252(SetIniKey(utf8, section, key, value, LineEndOf(utf8))));
}

} // namespace olv::config
