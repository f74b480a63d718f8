/*
 * Builds an uncompressed zip archive in memory. Add appends each entry's local header, name and
 * bytes to data_, and a matching central-directory record to directory_. Finish joins the two and
 * appends the end record, then empties the writer so it can start a new archive.
 */
#include "checks/zip_writer.h"

#include "checks/crc32.h"

#include <algorithm>

namespace olv::checks {
namespace {

constexpr std::uint16_t kVersion = 20; // 2.0: what stored entries and folders need
constexpr std::uint16_t kUtf8Name = 1u << 11;

// Writes value little-endian in exactly width bytes and drops higher bits; for example, 0x1234
// with width 2 gives 0x34 then 0x12.
void Put(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

// Seconds are halved, so 10:15:42 packs to 10<<11 | 15<<5 | 21 = 20981. A year before 1980 is
// clamped to 0 in the date.
ZipWriter::ZipWriter(const platform::LocalTime& when)
    : dosTime_(static_cast<std::uint16_t>(when.hour << 11 | when.minute << 5 | when.second / 2)),
      dosDate_(static_cast<std::uint16_t>(std::max(when.year - 1980, 0) << 9 | when.month << 5 | when.day)) {}

void ZipWriter::Add(const std::string& name, const std::string& data) {
    const std::uint32_t crc = Crc32(data);
    // Taken before the local header is appended, so the directory record points at that header's
    // start.
    const std::uint64_t offset = data_.size();
    // The local header, then the same fields again in the directory's record.
    auto common = [&](std::string& out) {
        Put(out, kVersion, 2);
        Put(out, kUtf8Name, 2);
        Put(out, 0, 2); // stored
        Put(out, dosTime_, 2);
        Put(out, dosDate_, 2);
        Put(out, crc, 4);
        Put(out, data.size(), 4);
        Put(out, data.size(), 4);
        Put(out, name.size(), 2);
        Put(out, 0, 2); // no extra field
    };
    Put(data_, 0x04034b50, 4);
    common(data_);
    data_ += name;
    data_ += data;

    Put(directory_, 0x02014b50, 4);
    Put(directory_, kVersion, 2); // made by: DOS attributes
    common(directory_);
    Put(directory_, 0, 2); // no comment
    Put(directory_, 0, 2); // disk 0
    Put(directory_, 0, 2); // internal attributes
    Put(directory_, 0, 4); // external attributes
    Put(directory_, offset, 4);
    directory_ += name;
    ++count_;
}

std::string ZipWriter::Finish() {
    std::string out = std::move(data_);
    const std::uint64_t directoryAt = out.size();
    out += directory_;
    Put(out, 0x06054b50, 4);
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, count_, 2);
    Put(out, count_, 2);
    Put(out, directory_.size(), 4);
    Put(out, directoryAt, 4);
    Put(out, 0, 2);
    // data_ was moved from, so it is cleared along with the rest to leave an empty writer.
    data_.clear();
    directory_.clear();
    count_ = 0;
    return out;
}

} // namespace olv::checks
