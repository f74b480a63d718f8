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

Result<std::string> EditIniBytes(std::string_view bytes, const std::string& section, const std::string& key,
                                 const std::string& value) {
    if (bytes.starts_with(kUtf16Mark)) {
        const auto utf8 = FromUtf16(bytes.substr(kUtf16Mark.size()));
        if (!utf8)
            return Status::Error("UTF-16 malformado");
        const std::string edited = SetIniKey(*utf8, section, key, value, LineEndOf(*utf8));
        return std::string(kUtf16Mark) + text::Utf16LeBytes(text::Utf8ToUtf16(edited));
    }
    if (bytes.starts_with(kUtf8Mark)) {
        const std::string_view body = bytes.substr(kUtf8Mark.size());
        return std::string(kUtf8Mark) + SetIniKey(body, section, key, value, LineEndOf(body));
    }
    // Edited as UTF-8, so that names compare as everywhere else; every byte comes back as it was.
    const std::string utf8 = text::Cp1252ToUtf8(bytes);
    return text::Utf8ToCp1252(SetIniKey(utf8, section, key, value, LineEndOf(utf8)));
}

Status IniKeyEditor::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    std::string bytes;
    if (files_.FileExists(fileName_)) {
        auto read = files_.ReadFile(fileName_);
        if (!read)
            return read.AsStatus(); // an unreadable file is not replaced by one holding this key alone
        bytes = std::move(read).Value();
    }
    auto edited = EditIniBytes(bytes, section, key, value);
    if (!edited)
        return Status::Error(edited.Message() + ": " + fileName_);
    return files_.WriteFile(fileName_, *edited);
}

} // namespace olv::config
