#include "config/ini_key_editor.h"

#include "app/text_encoding.h"
#include "config/ini_text.h"

#include <optional>

namespace olv::config {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    const int extra = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
    static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(kLead[extra] | (cp >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k)
        out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

// UTF-16LE (after its mark) to UTF-8; nothing when it is not well formed.
std::optional<std::string> FromUtf16(std::string_view bytes) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    const auto unit = [&](size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1])
                                                                                << 8);
    };
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return std::nullopt;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 2 >= bytes.size() || unit(i + 2) < 0xDC00 || unit(i + 2) > 0xDFFF)
                return std::nullopt;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string ToUtf16(const std::string& utf8) {
    std::string out;
    const auto put = [&](char32_t unit) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    };
    for (char32_t cp : app::DecodeUtf8(utf8)) {
        if (cp < 0x10000) {
            put(cp);
        } else {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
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
        return files_.WriteFile(fileName_, std::string(kUtf16Mark) + ToUtf16(edited));
    }
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        const std::string_view body = text.substr(kUtf8Mark.size());
        return files_.WriteFile(fileName_,
                                std::string(kUtf8Mark) + SetIniKey(body, section, key, value, LineEndOf(body)));
    }
    return files_.WriteFile(fileName_, SetIniKey(text, app::Utf8ToCp1252(section), app::Utf8ToCp1252(key),
                                                 app::Utf8ToCp1252(value), LineEndOf(text)));
}

} // namespace olv::config
