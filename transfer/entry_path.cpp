/*
 * Turns an archive entry name into folder parts and a file name beneath the destination, and
 * refuses any name that could reach outside it.
 */
#include "transfer/entry_path.h"

#include "text/paths.h"

namespace olv::transfer {
namespace {

bool OnlyDotsAndSpaces(std::string_view part) {
    return part.find_first_not_of(". ") == std::string_view::npos;
}

bool Refused(std::string_view part) {
    // A lone "." passes here and is dropped by the caller, while "..", "..." and ".. " are
    // refused.
    return part.find(':') != std::string_view::npos || (OnlyDotsAndSpaces(part) && part != ".");
}

} // namespace

std::optional<EntryPath> SafeEntryPath(const std::string& name, bool folder) {
    if (name.empty() || text::IsSeparator(name[0]))
        return std::nullopt;
    EntryPath path;
    for (const auto part : text::SplitPath(name)) {
        if (Refused(part))
            return std::nullopt;
        if (part != ".")
            path.folders.emplace_back(part);
    }
    if (folder)
        return path;
    // A file entry such as "." or "./" leaves no part to name the file.
    if (path.folders.empty())
        return std::nullopt;
    path.file = path.folders.back();
    path.folders.pop_back();
    return path;
}

} // namespace olv::transfer
