#include "tests/support/test_archive.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace olv::test {
namespace {

std::uint32_t Crc32(const std::string& data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> values{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[i] = c;
        }
        return values;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

constexpr std::uint32_t kDosTime = (12u << 11) | (30u << 5);                 // 12:30:00
constexpr std::uint32_t kDosDate = ((2020u - 1980u) << 9) | (5u << 5) | 17u; // 2020-05-17

// The fields that the local header and the central directory share.
void PutCommon(std::string& out, const TestEntry& entry) {
    Put16(out, 20);                     // version needed
    Put16(out, entry.utf8 ? 0x800 : 0); // flags
    Put16(out, 0);                      // stored
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, Crc32(entry.data));
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));
    Put16(out, static_cast<std::uint32_t>(entry.name.size()));
    Put16(out, 0); // extra field length
}

} // namespace

std::string ZipBytes(const std::vector<TestEntry>& entries) {
    std::string out, directory;
    for (const auto& entry : entries) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        Put32(out, 0x04034b50);
        PutCommon(out, entry);
        out += entry.name + entry.data;

        Put32(directory, 0x02014b50);
        Put16(directory, (3u << 8) | 20); // made on Unix
        PutCommon(directory, entry);
        Put16(directory, 0); // comment length
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        const std::uint32_t mode = folder && entry.mode == TestEntry{}.mode ? 040755 : entry.mode;
        Put32(directory, (mode << 16) | (folder ? 0x10 : 0));
        Put32(directory, offset);
        directory += entry.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

void WriteZip(const std::filesystem::path& path, const std::vector<TestEntry>& entries) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << ZipBytes(entries);
}

void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archive) {
    std::filesystem::create_directories(archive.parent_path());
    const std::string command = "cd '" + folder.string() + "' && zip -q -r '" + archive.string() + "' .";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("zip failed: " + command);
}

} // namespace olv::test
