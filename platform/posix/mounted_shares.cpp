/*
 * Turns the text of a kernel mount table into a map from whole-share names to mount points.
 * SharesInMountTable keeps only cifs and smb3 lines and decodes the octal escapes of their source
 * and mount point. WholeShareName then puts the source into canonical form, which also drops
 * mounts of a folder inside a share. MountedShares feeds it this process's live table.
 */
#include "platform/posix/mounted_shares.h"

#include "text/names.h"
#include "text/paths.h"

#include <cctype>
#include <fstream>
#include <sstream>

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
            // Three octal digits give one byte: "\040" is 0*64 + 4*8 + 0 = 32, a blank.
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

} // namespace

std::string WholeShareName(const std::string& path) {
    if (path.size() < 3 || !text::IsSeparator(path[0]) || !text::IsSeparator(path[1]))
        return "";
    const auto parts = text::SplitPath(path);
    // The path must have exactly two parts, server and share: one part names only a server, and
    // three or more name a folder inside a share.
    if (parts.size() != 2)
        return "";
    return text::UpperAscii("\\\\" + std::string(parts[0]) + "\\" + std::string(parts[1]));
}

std::map<std::string, std::string> SharesInMountTable(const std::string& table) {
    std::map<std::string, std::string> shares;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string source, mountPoint, type;
        // A line with fewer than three fields fails the extraction and is skipped.
        if (!(fields >> source >> mountPoint >> type) || (type != "cifs" && type != "smb3"))
            continue;
        const std::string share = WholeShareName(Unescape(source));
        if (!share.empty())
            shares.emplace(share, Unescape(mountPoint));
    }
    return shares;
}

std::map<std::string, std::string> MountedShares() {
    std::ifstream in("/proc/self/mounts");
    std::ostringstream table;
    table << in.rdbuf();
    return SharesInMountTable(table.str());
}

} // namespace olv::platform::posix
