/*
 * Builds zip archives in memory. For each entry, ZipBytes writes a local header, the name, the
 * extra fields and the data to the output, and builds the matching central directory record in a
 * second buffer. It then appends the directory and the end records. PutCommon writes the fields
 * both headers share, Zip64Extra writes the 64-bit sizes, and PutEnd writes the classic end
 * record, preceded in ZIP64 layout by the ZIP64 end record and its locator. Every number goes out
 * little-endian through Put16, Put32 and Put64.
 */
#include "tests/support/test_archive.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <zlib.h>

namespace olv::test {
namespace {

// crc32_z, starting from 0, gives the CRC of the uncompressed data, which both headers record.
std::uint32_t Crc32(const std::string& data) {
    return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

// Low byte first; for example, 0x0800 is written as 00 08. Put32 and Put64 split their value into
// halves and write the low half first.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Put64(std::string& out, std::uint64_t value) {
    Put32(out, static_cast<std::uint32_t>(value));
    Put32(out, static_cast<std::uint32_t>(value >> 32));
}

constexpr std::uint32_t kDosTime = (12u << 11) | (30u << 5);                 // 12:30:00
constexpr std::uint32_t kDosDate = ((2020u - 1980u) << 9) | (5u << 5) | 17u; // 2020-05-17
// A size or offset field holding this value tells readers to take the real number from the ZIP64
// extra field.
constexpr std::uint32_t kSaturated = 0xFFFFFFFF;

// Negative window bits make deflate write raw data, with no zlib header or checksum, which is the
// form zip entries hold. The output is sized by deflateBound so that one Z_FINISH call fits
// everything; it is then cut to total_out.
std::string RawDeflate(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// One entry as the archive holds it.
struct Stored {
    // Held by reference, so a Stored must not outlive the entry it was built from.
    const TestEntry& entry;
    std::string content; // the data, compressed when so asked
    std::uint32_t crc;
};

// The fields that the local header and the central directory share.
void PutCommon(std::string& out, const Stored& stored, std::uint16_t extraLength, bool zip64) {
    // 45 is the version that ZIP64 records need; 20 is used otherwise.
    Put16(out, zip64 ? 45 : 20); // version needed
    // Bit 0x800 is the UTF-8 name flag, ORed onto the caller's flags.
    Put16(out, stored.entry.flags | (stored.entry.utf8 ? 0x800 : 0));
    Put16(out, stored.entry.method);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, stored.crc);
    // The compressed size, then the uncompressed size; in ZIP64 layout both are saturated and the
    // real values go in the extra field.
    Put32(out, zip64 ? kSaturated : static_cast<std::uint32_t>(stored.content.size()));
    Put32(out, zip64 ? kSaturated : static_cast<std::uint32_t>(stored.entry.data.size()));
    Put16(out, static_cast<std::uint32_t>(stored.entry.name.size()));
    Put16(out, extraLength);
}

// The ZIP64 extra field: sizes, then the local header's offset in the directory.
std::string Zip64Extra(const Stored& stored, const std::uint64_t* offset) {
    std::string field;
    Put16(field, 0x0001);
    Put16(field, offset ? 24 : 16);
    Put64(field, stored.entry.data.size());
    Put64(field, stored.content.size());
    if (offset)
        Put64(field, *offset);
    return field;
}

void PutEnd(std::string& out, std::uint64_t count, std::uint64_t directorySize, std::uint64_t directoryOffset,
            bool zip64) {
    // The ZIP64 end record goes at the current end of the output, followed by a locator that
    // points back to recordOffset. 44 is the record's length after its signature and size fields:
    // 2+2+4+4+8+8+8+8.
    if (zip64) {
        const std::uint64_t recordOffset = out.size();
        Put32(out, 0x06064b50);
        Put64(out, 44); // size of the rest of the record
        Put16(out, (3u << 8) | 45);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        Put64(out, count);
        Put64(out, count);
        Put64(out, directorySize);
        Put64(out, directoryOffset);
        Put32(out, 0x07064b50); // locator
        Put32(out, 0);
        Put64(out, recordOffset);
        // The total number of disks: one.
        Put32(out, 1);
    }
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    // In ZIP64 layout the classic record saturates the count, size and offset, so readers turn to
    // the ZIP64 record.
    Put16(out, zip64 ? 0xFFFF : static_cast<std::uint32_t>(count));
    Put16(out, zip64 ? 0xFFFF : static_cast<std::uint32_t>(count));
    Put32(out, zip64 ? kSaturated : static_cast<std::uint32_t>(directorySize));
    Put32(out, zip64 ? kSaturated : static_cast<std::uint32_t>(directoryOffset));
    Put16(out, 0);
}

} // namespace

// Output and directory grow side by side, one entry at a time, and the directory is appended only
// after the last entry's data.
std::string ZipBytes(const std::vector<TestEntry>& entries, const ArchiveLayout& layout) {
    const bool zip64 = layout.zip64;
    std::string out, directory;
    for (const auto& entry : entries) {
        // Only method 8 is deflated; any other method number stores the data as given, while the
        // CRC is always taken from the uncompressed data.
        const Stored stored{entry, entry.method == 8 ? RawDeflate(entry.data) : entry.data, Crc32(entry.data)};
        // The offset is taken before the local header is written, because the central record
        // points at the header's start.
        const std::uint64_t offset = out.size();
        // The caller's own extra bytes follow the ZIP64 field, in both the local header and the
        // central record.
        const std::string localExtra = (zip64 ? Zip64Extra(stored, nullptr) : "") + entry.extra;
        Put32(out, 0x04034b50);
        PutCommon(out, stored, static_cast<std::uint16_t>(localExtra.size()), zip64);
        out += entry.name + localExtra + stored.content;

        const std::string centralExtra = (zip64 ? Zip64Extra(stored, &offset) : "") + entry.extra;
        Put32(directory, 0x02014b50);
        // A high byte of 3 marks the entry as made on Unix, so readers take the high half of the
        // external attributes as a Unix mode.
        Put16(directory, (3u << 8) | 20); // made on Unix
        PutCommon(directory, stored, static_cast<std::uint16_t>(centralExtra.size()), zip64);
        Put16(directory, 0); // comment length
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        // A name ending in "/" is a folder; a folder left at the default file mode gets 040755
        // instead. The mode fills the high 16 bits of the attributes, and 0x10 is the DOS folder
        // bit.
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        const std::uint32_t mode = folder && entry.mode == TestEntry{}.mode ? 040755 : entry.mode;
        Put32(directory, (mode << 16) | (folder ? 0x10 : 0));
        Put32(directory, zip64 ? kSaturated : static_cast<std::uint32_t>(offset));
        directory += entry.name + centralExtra;
    }
    // The directory begins where the last entry's data ended.
    const std::uint64_t directoryOffset = out.size();
    out += directory;
    PutEnd(out, entries.size(), directory.size(), directoryOffset, zip64);
    return out;
}

void WriteZip(const std::filesystem::path& path, const std::vector<TestEntry>& entries, const ArchiveLayout& layout) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << ZipBytes(entries, layout);
}

// Runs zip from inside the folder so that the stored names are relative to it. Both paths are put
// in single quotes for the shell, and the function throws when zip exits with a nonzero status.
void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& archive) {
    std::filesystem::create_directories(archive.parent_path());
    const std::string command = "cd '" + folder.string() + "' && zip -q -r '" + archive.string() + "' .";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("zip failed: " + command);
}

} // namespace olv::test
