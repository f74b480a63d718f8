#pragma once
// Helpers of the configuration tests: the fixture files and the lines of a settings file.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace olv::config::testing {

// A file of config/testdata, byte for byte.
inline std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(OLV_SOURCE_DIR) + "/config/testdata/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The lines of a text whose every line ends in CR LF.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start != bytes.size())
        lines.push_back(bytes.substr(start) + "<no CR LF>");
    return lines;
}

// The text with one whole line replaced (the line must be there).
inline std::string ReplaceLine(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find("\r\n" + from + "\r\n");
    if (at == std::string::npos)
        return text + "<missing line " + from + ">";
    return text.replace(at + 2, from.size(), to);
}

// Names parameterised cases by their place in the table.
struct CaseName {
    template <typename Info> std::string operator()(const Info& info) const {
        return "Case" + std::to_string(info.index);
    }
};

} // namespace olv::config::testing
