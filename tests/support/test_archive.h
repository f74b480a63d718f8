#pragma once
// Zip archives for tests, written byte by byte so that a test controls every detail: names
// as raw bytes, the UTF-8 flag, the system that made an entry, its permissions, the
// compression, the ZIP64 records.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

struct TestEntry {
    std::string name; // stored as these bytes; a folder's name ends in "/"
    std::string data{};
    bool utf8 = false;            // the "name is UTF-8" flag
    std::uint32_t mode = 0100644; // Unix permissions and type
    std::uint16_t method = 0;     // 8: compressed with deflate; any other: the data as given
    std::uint16_t flags = 0;      // general-purpose flags beside the UTF-8 one
    std::string extra{};          // extra fields of the local header and the directory
};

struct ArchiveLayout {
    // Sizes and offsets in ZIP64 extra fields and a ZIP64 end record, as writers do for
    // archives past 4 GiB or 65,535 entries.
    bool zip64 = false;
};

// An archive made on Unix.
std::string ZipBytes(const std::vector<TestEntry>& entries, const ArchiveLayout& layout = {});
void WriteZip(const std::filesystem::path& path, const std::vector<TestEntry>& entries,
              const ArchiveLayout& layout = {});
// Compresses a folder's content with the zip command, as a package maker would.
void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archive);

} // namespace olv::test
