#include "transfer/entry_path.h"

namespace olv::transfer {
namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::vector<std::string> Split(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (!IsSeparator(c)) {
            part += c;
            continue;
        }
        parts.push_back(part);
        part.clear();
    }
    parts.push_back(part);
    return parts;
}

bool OnlyDotsAndSpaces(const std::string& part) {
    return part.find_first_not_of(". ") == std::string::npos;
}

bool Refused(const std::string& part) {
    return part.find(':') != std::string::npos || (OnlyDotsAndSpaces(part) && part != "." && !part.empty());
}

} // namespace

std::optional<EntryPath> SafeEntryPath(const std::string& name, bool folder) {
    if (name.empty() || IsSeparator(name[0]))
        return std::nullopt;
    EntryPath path;
    for (const auto& part : Split(name)) {
        if (Refused(part))
            return std::nullopt;
        if (part != "." && !part.empty())
            path.folders.push_back(part);
    }
    if (folder)
        return path;
    if (path.folders.empty())
        return std::nullopt;
    path.file = path.folders.back();
    path.folders.pop_back();
    return path;
}

} // namespace olv::transfer
