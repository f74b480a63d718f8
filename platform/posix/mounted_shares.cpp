#include "platform/posix/mounted_shares.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace olv::platform::posix {
namespace {

// The mount table writes blanks, tabs, new lines and backslashes of a field as octal escapes.
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
                           std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
                           std::isdigit(static_cast<unsigned char>(field[i + 3]));
        if (octal) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::string> PartsOfSource(const std::string& source) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : source) {
        if (c == '/' || c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

bool IsShareSource(const std::string& source) {
    return source.size() > 2 && (source[0] == '/' || source[0] == '\\') && (source[1] == '/' || source[1] == '\\');
}

} // namespace

std::map<std::string, std::string> SharesInMountTable(const std::string& table) {
    std::map<std::string, std::string> shares;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string source, mountPoint, type;
        if (!(fields >> source >> mountPoint >> type) || (type != "cifs" && type != "smb3"))
            continue;
        source = Unescape(source);
        const auto parts = PartsOfSource(source);
        if (!IsShareSource(source) || parts.size() != 2)
            continue;
        shares.emplace("\\\\" + parts[0] + "\\" + parts[1], Unescape(mountPoint));
    }
    return shares;
}

std::map<std::string, std::string> MountedShares() {
    std::ifstream in("/proc/self/mounts");
    std::ostringstream text;
    text << in.rdbuf();
    return SharesInMountTable(text.str());
}

} // namespace olv::platform::posix
