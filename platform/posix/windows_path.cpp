#include "platform/posix/windows_path.h"

#include "platform/case_fold.h"

#include <algorithm>
#include <cctype>

namespace olv::platform::posix {
namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::vector<std::string> Split(const std::string& rest) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

void Append(std::vector<std::string>& into, const std::vector<std::string>& parts) {
    for (const auto& part : parts) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!into.empty())
                into.pop_back();
            continue;
        }
        into.push_back(part);
    }
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Decodes one UTF-8 sequence; invalid bytes come back as themselves.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size()) {
        const char32_t cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
        i += 2;
        return cp;
    }
    ++i;
    return c;
}


} // namespace

std::optional<WindowsPath> ParseWindowsPath(const std::string& path, const std::string& current) {
    WindowsPath result;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        auto parts = Split(path.substr(2));
        if (parts.size() < 2)
            return std::nullopt;
        result.root = "\\\\" + Upper(parts[0]) + "\\" + Upper(parts[1]);
        Append(result.components, std::vector<std::string>(parts.begin() + 2, parts.end()));
        return result;
    }
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        // "S:OLVAXEN" is relative to the drive's current folder, its root here.
        result.root = Upper(path.substr(0, 2));
        Append(result.components, Split(path.substr(2)));
        return result;
    }
    auto base = ParseWindowsPath(current, "");
    if (!base || current.empty())
        return std::nullopt;
    result = *base;
    if (!path.empty() && IsSeparator(path[0]))
        result.components.clear();
    Append(result.components, Split(path));
    return result;
}

std::string JoinWindowsPath(const WindowsPath& path) {
    std::string text = path.root;
    for (const auto& part : path.components)
        text += "\\" + part;
    if (path.components.empty())
        text += "\\";
    return text;
}

bool SameName(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(NextCodePoint(a, i)) != FoldCase(NextCodePoint(b, j)))
            return false;
    }
    return i == a.size() && j == b.size();
}

} // namespace olv::platform::posix
