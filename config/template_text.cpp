#include "config/template_text.h"

#include "text/encoding.h"

namespace olv::config {
namespace {

std::string Substitute(std::string_view line, const TemplateValues& values) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        const size_t open = line.find('{', i);
        const size_t close = open == std::string_view::npos ? open : line.find('}', open);
        if (close == std::string_view::npos) {
            out += line.substr(i);
            break;
        }
        out += line.substr(i, open - i);
        const auto value = values.find(std::string(line.substr(open + 1, close - open - 1)));
        if (value == values.end()) {
            out += '{';
            i = open + 1; // not a name we know: keep the brace and read on
            continue;
        }
        out += value->second;
        i = close + 1;
    }
    return out;
}

} // namespace

std::vector<std::string> RenderTemplate(std::string_view text, const TemplateValues& values) {
    std::vector<std::string> lines;
    size_t start = text.empty() || text.front() != '\n' ? 0 : 1; // the line break after R"(
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '|')
            line.remove_suffix(1);
        lines.push_back(Substitute(line, values));
        start = end + 1;
    }
    return lines;
}

std::string FileBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += text::Utf8ToCp1252(line) + "\r\n";
    return bytes;
}

} // namespace olv::config
