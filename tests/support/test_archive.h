#pragma once
// Zip archives for tests, written byte by byte so that a test controls every detail: names
// as raw bytes, the UTF-8 flag, the system that made an entry, its permissions.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

struct TestEntry {
    std::string name; // stored as these bytes; a folder's name ends in "/"
    std::string data;
    bool utf8 = false;            // the "name is UTF-8" flag
    std::uint32_t mode = 0100644; // Unix permissions and type
};

// An archive of stored (uncompressed) entries, made on Unix.
std::string ZipBytes(const std::vector<TestEntry>& entries);
void WriteZip(const std::filesystem::path& path, const std::vector<TestEntry>& entries);
// Compresses a folder's content with the zip command, as a package maker would.
void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archive);

} // namespace olv::test
