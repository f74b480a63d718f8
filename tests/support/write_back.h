#pragma once
// Whether a file's data still waits in memory for the disk. A file system that allocates late
// (ext4) shows such data in the file's extents until it is written; a power cut loses it.
#include <filesystem>
#include <optional>

namespace olv::test {

// Empty where the file system does not tell.
std::optional<bool> WaitsForTheDisk(const std::filesystem::path& file);

} // namespace olv::test
