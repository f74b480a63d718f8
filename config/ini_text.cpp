#include "config/ini_text.h"

#include "text/names.h"

#include <vector>

namespace olv::config {
namespace {

struct Line {
    std::string_view content;
    std::string_view end; // "\r\n", "\n", or "" for a last line without one
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        const bool cr = newline > start && text[newline - 1] == '\r';
        const size_t contentEnd = cr ? newline - 1 : newline;
        lines.push_back({text.substr(start, contentEnd - start), text.substr(contentEnd, newline + 1 - contentEnd)});
        start = newline + 1;
    }
    return lines;
}

// The section a header line names ("[servidor] " names servidor), or nothing for other lines.
bool SectionName(std::string_view content, std::string_view& name) {
    const std::string_view trimmed = text::Trim(content);
    if (trimmed.empty() || trimmed.front() != '[')
        return false;
    name = text::Trim(trimmed.substr(1, trimmed.find(']') - 1));
    return true;
}

bool IsKey(std::string_view content, std::string_view key) {
    const size_t equals = content.find('=');
    return equals != std::string_view::npos && text::SameName(text::Trim(content.substr(0, equals)), key);
}

std::string Join(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        text += line.content;
        text += line.end;
    }
    return text;
}

} // namespace

std::string_view LineEndOf(std::string_view text) {
    const size_t newline = text.find('\n');
    if (newline != std::string_view::npos && (newline == 0 || text[newline - 1] != '\r'))
        return "\n";
    return "\r\n";
}

std::string SetIniKey(std::string_view text, std::string_view section, std::string_view key, std::string_view value,
                      std::string_view lineEnd) {
    std::vector<Line> lines = SplitLines(text);
    const std::string entry = std::string(key) + "=" + std::string(value);
    const std::string header = "[" + std::string(section) + "]";
    size_t i = 0;
    std::string_view name;
    while (i < lines.size() && !(SectionName(lines[i].content, name) && text::SameName(name, section)))
        ++i;
    if (i == lines.size()) {
        if (!lines.empty() && lines.back().end.empty())
            lines.back().end = lineEnd;
        if (!lines.empty() && !text::Trim(lines.back().content).empty())
            lines.push_back({"", lineEnd});
        lines.push_back({header, lineEnd});
        lines.push_back({entry, lineEnd});
        return Join(lines);
    }
    size_t lastFilled = i;
    for (size_t k = i + 1; k < lines.size() && !SectionName(lines[k].content, name); ++k) {
        if (IsKey(lines[k].content, key)) {
            lines[k].content = entry;
            return Join(lines);
        }
        if (!text::Trim(lines[k].content).empty())
            lastFilled = k;
    }
    if (lines[lastFilled].end.empty())
        lines[lastFilled].end = lineEnd;
    lines.insert(lines.begin() + static_cast<long>(lastFilled) + 1, Line{entry, lineEnd});
    return Join(lines);
}

} // namespace olv::config
