#pragma once
// Where an archive entry lands, relative to the extraction's destination.
#include <optional>
#include <string>
#include <vector>

namespace olv::transfer {

struct EntryPath {
    std::vector<std::string> folders; // from the destination down
    std::string file;                 // empty for a folder entry
};

// Splits an entry name at "/" and "\" and drops "." and empty parts. Refuses (nullopt) a
// name that could leave the destination: an absolute name, a drive letter or any other
// colon, a ".." part, and parts of only dots and spaces, which Windows trims into "..".
std::optional<EntryPath> SafeEntryPath(const std::string& name, bool folder);

} // namespace olv::transfer
