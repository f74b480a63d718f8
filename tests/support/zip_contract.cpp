/*
 * Gives each zip reader test a fresh temporary folder with an "out" folder inside it, and a reader
 * built by the parameter's maker. Tests write archive bytes to a.zip in that folder, open it with
 * the reader and extract entries into out. The destructor removes the whole folder.
 */
#include "tests/support/zip_contract.h"

#include <fstream>
#include <random>
#include <sstream>

namespace olv::test {

namespace fs = std::filesystem;

std::string ReadLocal(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Reads from the highest byte down, shifting each one in, so the byte at `at` ends up lowest.
// Example: the bytes 34 12 at width 2 give 0x1234. bytes.at throws when the field runs past the
// end.
std::uint64_t NumberAt(const std::string& bytes, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

// Writes the lowest byte first, the inverse of NumberAt.
void PatchNumber(std::string& bytes, std::size_t at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

ZipReaderTest::ZipReaderTest() : zip(GetParam().make()) {
    std::random_device random;
    // The random number in the name keeps test processes that run at once out of each other's
    // folders.
    folder = fs::temp_directory_path() / ("olv-zip-" + std::to_string(random()));
    out = folder / "out";
    fs::create_directories(out);
}

ZipReaderTest::~ZipReaderTest() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::unique_ptr<platform::ZipArchive> ZipReaderTest::Open(const std::vector<TestEntry>& entries,
                                                          const ArchiveLayout& layout) {
    return OpenBytes(ZipBytes(entries, layout));
}

std::unique_ptr<platform::ZipArchive> ZipReaderTest::OpenBytes(const std::string& bytes) {
    auto opened = TryOpen(bytes);
    EXPECT_TRUE(opened) << opened.Message();
    // The failure is recorded but the test continues, and the caller gets null.
    return opened ? std::move(opened).Value() : nullptr;
}

Result<std::unique_ptr<platform::ZipArchive>> ZipReaderTest::TryOpen(const std::string& bytes) {
    // Every call truncates and rewrites the same a.zip.
    std::ofstream(folder / "a.zip", std::ios::binary | std::ios::trunc) << bytes;
    return zip->Open((folder / "a.zip").string());
}

Status ZipReaderTest::Extract(platform::ZipArchive& archive, std::size_t index, const std::string& name) {
    // The last argument is passed as a default-constructed value.
    return archive.Extract(index, out.string(), name, {});
}

std::vector<std::string> ZipReaderTest::OutNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace olv::test
