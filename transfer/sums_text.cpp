#include "transfer/sums_text.h"

#include "text/hex.h"

#include <optional>
#include <set>

namespace olv::transfer {
namespace {

constexpr std::size_t kDigits = 64;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kTag = "SHA256";

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// 64 hexadecimal digits, lower-cased; nothing when `text` is anything else.
std::optional<std::string> Digest(std::string_view text) {
    if (text.size() != kDigits)
        return std::nullopt;
    std::string digest;
    for (const char c : text) {
        const int value = text::HexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        digest += "0123456789abcdef"[value];
    }
    return digest;
}

// A name written with escapes: "\\" for a backslash, "\n" and "\r" for line breaks.
std::optional<std::string> Unescape(std::string_view name) {
    std::string plain;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            plain += name[i];
            continue;
        }
        if (++i == name.size())
            return std::nullopt;
        switch (name[i]) {
        case '\\':
            plain += '\\';
            break;
        case 'n':
            plain += '\n';
            break;
        case 'r':
            plain += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return plain;
}

struct Sum {
    std::string name;
    std::string digest;
};

std::optional<Sum> Named(std::string_view name, std::string_view digest, bool escaped) {
    auto hex = Digest(digest);
    if (!hex || name.empty())
        return std::nullopt;
    std::optional<std::string> plain = escaped ? Unescape(name) : std::string(name);
    if (!plain)
        return std::nullopt;
    if (plain->substr(0, 2) == "./")
        plain->erase(0, 2);
    if (plain->empty()) // "./" names the folder, not a file
        return std::nullopt;
    return Sum{std::move(*plain), std::move(*hex)};
}

// "SHA256 (name) = <hex>", also without the blanks; `line` starts after the tag.
std::optional<Sum> Tagged(std::string_view line, bool escaped) {
    if (!line.empty() && line[0] == ' ')
        line.remove_prefix(1);
    if (line.empty() || line[0] != '(')
        return std::nullopt;
    const auto close = line.rfind(')');
    if (close == std::string_view::npos || close == 0)
        return std::nullopt;
    std::string_view rest = line.substr(close + 1);
    while (!rest.empty() && Blank(rest[0]))
        rest.remove_prefix(1);
    if (rest.empty() || rest[0] != '=')
        return std::nullopt;
    rest.remove_prefix(1);
    while (!rest.empty() && Blank(rest[0]))
        rest.remove_prefix(1);
    return Named(line.substr(1, close - 1), rest, escaped);
}

// "<hex>" then a blank, then " " or "*" (text or binary mode) or the name at once.
std::optional<Sum> Plain(std::string_view line, bool escaped) {
    if (line.size() < kDigits + 2 || !Blank(line[kDigits]))
        return std::nullopt;
    std::string_view name = line.substr(kDigits + 1);
    if (name.size() > 1 && (name[0] == ' ' || name[0] == '*'))
        name.remove_prefix(1);
    return Named(name, line.substr(0, kDigits), escaped);
}

std::optional<Sum> ReadLine(std::string_view line) {
    while (!line.empty() && Blank(line[0]))
        line.remove_prefix(1);
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped)
        line.remove_prefix(1);
    if (line.substr(0, kTag.size()) == kTag)
        return Tagged(line.substr(kTag.size()), escaped);
    return Plain(line, escaped);
}

bool Ignored(std::string_view line) {
    while (!line.empty() && Blank(line[0]))
        line.remove_prefix(1);
    return line.empty() || line[0] == '#';
}

bool PartOfAName(char c) {
    return !(Blank(c) || c == '*' || c == '(' || c == ')' || c == '/' || c == '\\' || c == '"' || c == '\'' ||
             c == '\r' || c == '=');
}

} // namespace

SumsText ParseSums(std::string_view text) {
    SumsText parsed;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    std::map<std::string, std::string> lines; // the line each name was read from
    std::set<std::string> conflicting;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (Ignored(line))
            continue;
        auto sum = ReadLine(line);
        if (!sum) {
            parsed.unreadable.emplace_back(line);
            continue;
        }
        if (conflicting.count(sum->name)) {
            parsed.unreadable.emplace_back(line);
            continue;
        }
        const auto [known, added] = parsed.sums.emplace(sum->name, sum->digest);
        if (added) {
            lines.emplace(sum->name, line);
        } else if (known->second != sum->digest) {
            // Two different sums for one file: neither can be trusted.
            parsed.unreadable.push_back(lines[sum->name]);
            parsed.unreadable.emplace_back(line);
            parsed.sums.erase(known);
            conflicting.insert(sum->name);
        }
    }
    return parsed;
}

bool MentionsName(std::string_view line, std::string_view name) {
    if (name.empty())
        return false;
    for (auto at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
        const bool startsAlone = at == 0 || !PartOfAName(line[at - 1]);
        const auto after = at + name.size();
        const bool endsAlone = after == line.size() || !PartOfAName(line[after]);
        if (startsAlone && endsAlone)
            return true;
    }
    return false;
}

} // namespace olv::transfer
