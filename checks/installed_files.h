#pragma once
// Installed files against their package's entries, many at a time: each folder is found once
// rather than once per file and per question, and the files are read in blocks and summed on
// two threads. Anything but a plain file that reads to its end (missing, a folder, unreadable)
// is looked at again through the Windows path, which names what it is.
#include "platform/files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace olv::checks {

enum class FileState { Missing, Different, Folder, Unreadable };

struct InstalledFile {
    std::string path; // the installed file, a Windows path
    // What the package's entry for it declares.
    std::uint64_t size;
    std::uint32_t crc;
};

struct FileDifference {
    FileState state;
    std::string detail; // why it could not be read
};

// For each of `installed`, in order: nothing when the file has its entry's size and CRC-32,
// else how it differs.
std::vector<std::optional<FileDifference>> CompareInstalled(platform::Files& files,
                                                            const std::vector<InstalledFile>& installed);

} // namespace olv::checks
