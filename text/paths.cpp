#include "text/paths.h"

namespace olv::text {
namespace {

bool EndsFileName(char c) {
    return IsSeparator(c) || c == ':';
}

size_t FileNameStart(std::string_view path) {
    size_t start = path.size();
    while (start > 0 && !EndsFileName(path[start - 1]))
        --start;
    return start;
}

} // namespace

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> names;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            if (i > start)
                names.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool StartsWithDrive(std::string_view path) {
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

bool IsDrive(std::string_view text) {
    return text.size() == 2 && StartsWithDrive(text);
}

bool IsDrivePath(std::string_view path) {
    return StartsWithDrive(path) && path.size() >= 3 && path[2] == '\\';
}

std::string_view FileName(std::string_view path) {
    return path.substr(FileNameStart(path));
}

std::string_view FolderPath(std::string_view path) {
    return path.substr(0, FileNameStart(path));
}

} // namespace olv::text
