#include "platform/odbc/ini_snapshot.h"

#include <strings.h>

namespace olv::platform::odbc {
namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

IniSnapshot IniSnapshot::Parse(std::string_view text) {
    IniSnapshot snapshot;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        const std::string_view line = Trimmed(raw);
        start = end + 1;
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        // The library refuses a whole file whose first line of content is not a section
        // starting in the first column; the driver manager then sees no data source in it.
        if (snapshot.sections_.empty() && raw.front() != '[')
            return {};
        if (line.front() == '[') {
            const std::string_view name = line.substr(1, line.find(']') - 1);
            snapshot.sections_.push_back({std::string(Trimmed(name)), {}});
            continue;
        }
        const size_t equals = line.find('=');
        const std::string_view key = Trimmed(line.substr(0, equals));
        if (key.empty())
            continue;
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(equals + 1));
        snapshot.sections_.back().entries.emplace_back(std::string(key), std::string(value));
    }
    return snapshot;
}

const IniSnapshot::Section* IniSnapshot::Find(const std::string& section) const {
    for (const auto& candidate : sections_) {
        if (SameName(candidate.name, section))
            return &candidate;
    }
    return nullptr;
}

std::vector<std::string> IniSnapshot::Sections() const {
    std::vector<std::string> names;
    for (const auto& section : sections_)
        names.push_back(section.name);
    return names;
}

std::vector<std::string> IniSnapshot::Keys(const std::string& section) const {
    std::vector<std::string> keys;
    if (const Section* found = Find(section)) {
        for (const auto& [key, value] : found->entries)
            keys.push_back(key);
    }
    return keys;
}

std::optional<std::string> IniSnapshot::Value(const std::string& section, const std::string& key) const {
    const Section* found = Find(section);
    if (!found)
        return std::nullopt;
    for (const auto& [name, value] : found->entries) {
        if (SameName(name, key))
            return value;
    }
    return std::nullopt;
}

} // namespace olv::platform::odbc
