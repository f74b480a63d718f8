#pragma once
// One reading of an odbc.ini, kept in memory: unixODBC's profile calls parse the whole file
// again for every section list, key list or value, which makes a maintenance action over a
// file of thousands of data sources take seconds. Lines are read as the installer library
// reads them: "[name]" opens a section, "key = value" is trimmed on both sides, a line that
// starts with '#' or ';' is a comment, names are matched in any case, the first section of a
// name is the one read, and a file whose content does not start with a section reads as empty.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olv::platform::odbc {

class IniSnapshot {
public:
    static IniSnapshot Parse(std::string_view text);

    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(const std::string& section) const;
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const Section* Find(const std::string& section) const;

    std::vector<Section> sections_;
};

} // namespace olv::platform::odbc
