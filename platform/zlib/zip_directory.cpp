/*
 * Finds and parses a zip archive's central directory. ReadDirectory loads up to the last 22 +
 * 65535 bytes and walks back through them looking for end-record signatures. For each candidate,
 * LocateDirectory works out the directory's offset, size and count, taking the ZIP64 end record
 * when a locator precedes the candidate. ReadEntries then reads the whole directory in one piece,
 * parses each entry with ParseEntry (which uses ApplyZip64 and DecodeName), and sets each entry's
 * room with MeasureRooms. The first candidate that parses fully wins; if none does, the error of
 * the first failing candidate is returned.
 */
#include "platform/zlib/zip_directory.h"

#include "platform/zlib/little_endian.h"
#include "platform/zlib/zip_errors.h"
#include "platform/zlib/zip_names.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>

namespace olv::platform::zlib {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kEntrySize = 46;
// The longest comment an end record can carry, so the end record lies within the last 22 + 65535
// bytes.
constexpr std::size_t kLongestComment = 0xFFFF;
// End records are tried from the end of the file backwards, as a comment may happen to hold
// the signature; only so many that look sound have their directory read, so that an archive
// made of such records cannot make an open read the file over and over.
constexpr int kDirectoriesTried = 8;
constexpr std::uint16_t kZip64Field = 0x0001;
constexpr std::uint16_t kUnicodePathField = 0x7075;
// A saturated 32-bit or 16-bit value means the real value is stored in the ZIP64 records.
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFF;
constexpr std::uint16_t kSaturated16 = 0xFFFF;

// Where a candidate's directory lies. end is the offset of the record that follows the directory,
// either the end record or the ZIP64 end record.
struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t count = 0;
    std::uint64_t end = 0; // the directory must end by here
};

// The data of the first extra field `id`, when the entry has one.
std::optional<std::string_view> ExtraField(std::string_view extra, std::uint16_t id) {
    std::size_t at = 0;
    // Each field is a 2-byte id and a 2-byte length followed by the data. The loop only advances
    // past fields that fit, so at never exceeds the size.
    while (extra.size() - at >= 4) {
        const std::uint16_t fieldId = U16(extra, at);
        const std::size_t length = U16(extra, at + 2);
        // A truncated field ends the search, and any field after it is not seen.
        if (extra.size() - at - 4 < length)
            return std::nullopt;
        if (fieldId == id)
            return extra.substr(at + 4, length);
        at += 4 + length;
    }
    return std::nullopt;
}

// The ZIP64 values of the fields whose 32-bit (16-bit for the disk) value is saturated, in
// the order of the ZIP64 extra field.
bool ApplyZip64(std::string_view extra, std::uint64_t& size, std::uint64_t& compressed, std::uint64_t& offset,
                std::uint32_t& disk) {
    // The order follows the ZIP64 extra field: size, compressed size, then offset.
    const bool needed[] = {size == kSaturated32, compressed == kSaturated32, offset == kSaturated32};
    if (!needed[0] && !needed[1] && !needed[2] && disk != kSaturated16)
        return true;
    // With no ZIP64 field the view is empty, so any value that needs one fails below.
    const auto field = ExtraField(extra, kZip64Field).value_or(std::string_view());
    std::size_t at = 0;
    std::uint64_t* values[] = {&size, &compressed, &offset};
    // Only the saturated values are present in the field, packed in order. If only the offset is
    // saturated, it is read from bytes 0 to 7.
    for (int i = 0; i < 3; ++i) {
        if (!needed[i])
            continue;
        if (field.size() < at + 8)
            return false;
        *values[i] = U64(field, at);
        at += 8;
    }
    if (disk == kSaturated16) {
        if (field.size() < at + 4)
            return false;
        disk = U32(field, at);
    }
    return true;
}

Status ParseEntry(std::string_view directory, std::size_t& at, DirectoryEntry& out) {
    // Each entry has a fixed part of 46 bytes.
    if (directory.size() - at < kEntrySize)
        return ZipError(kInconsistent);
    const std::string_view fixed = directory.substr(at, kEntrySize);
    if (U32(fixed, 0) != kEntrySignature)
        return ZipError(kNotAZip);
    const std::size_t nameLength = U16(fixed, 28);
    const std::size_t extraLength = U16(fixed, 30);
    const std::size_t commentLength = U16(fixed, 32);
    // The three 16-bit lengths add up to at most 196605, so the sum cannot overflow.
    if (directory.size() - at - kEntrySize < nameLength + extraLength + commentLength)
        return ZipError(kInconsistent);
    const std::string_view name = directory.substr(at + kEntrySize, nameLength);
    const std::string_view extra = directory.substr(at + kEntrySize + nameLength, extraLength);
    // The comment is skipped so that the next entry starts right after it.
    at += kEntrySize + nameLength + extraLength + commentLength;

    out.madeBy = U16(fixed, 4);
    out.flags = U16(fixed, 8);
    out.method = U16(fixed, 10);
    out.dosTime = U16(fixed, 12);
    out.dosDate = U16(fixed, 14);
    out.crc = U32(fixed, 16);
    out.entry.crc = out.crc;
    out.compressedSize = U32(fixed, 20);
    out.entry.size = U32(fixed, 24);
    // Widened to 32 bits because the ZIP64 field gives the disk as a 4-byte value.
    std::uint32_t disk = U16(fixed, 34);
    out.externalAttributes = U32(fixed, 38);
    out.localOffset = U32(fixed, 42);
    if (!ApplyZip64(extra, out.entry.size, out.compressedSize, out.localOffset, disk))
        return ZipError(kInconsistent);
    if (disk != 0)
        return ZipError(kMultiDisk);

    std::optional<std::string> unicodePath;
    if (const auto field = ExtraField(extra, kUnicodePathField))
        unicodePath = std::string(*field);
    // Flag bit 11 marks the name as UTF-8.
    const auto decoded = DecodeName(std::string(name), (out.flags & 0x800) != 0, unicodePath);
    if (!decoded)
        return ZipError(kInconsistent);
    out.entry.name = decoded->name;
    out.entry.storedName = decoded->stored;
    out.entry.encoding = decoded->encoding;
    out.entry.folder = !out.entry.name.empty() && out.entry.name.back() == '/';
    return Status::Ok();
}

// The ZIP64 end record that the locator just before the end record at `endAt` points to.
Status ReadZip64End(ArchiveFile& file, std::uint64_t endAt, std::uint64_t& recordAt, std::string& record) {
    std::string locator;
    // The locator sits just before the end record. Bytes 8 to 15 hold the ZIP64 end record's
    // offset.
    if (Status read = file.Read(endAt - kZip64LocatorSize, kZip64LocatorSize, locator); !read)
        return read;
    recordAt = U64(locator, 8);
    // The ZIP64 record must fit wholly before the locator. With the end record at 1000, the
    // locator is at 980, and a record at 930 would leave only 50 of the 56 bytes needed.
    if (recordAt > endAt - kZip64LocatorSize || endAt - kZip64LocatorSize - recordAt < kZip64EndSize)
        return ZipError(kInconsistent);
    if (Status read = file.Read(recordAt, kZip64EndSize, record); !read)
        return read;
    if (U32(record, 0) != kZip64EndSignature)
        return ZipError(kInconsistent);
    return Status::Ok();
}

bool HasZip64Locator(ArchiveFile& file, std::uint64_t endAt) {
    std::string signature;
    return endAt >= kZip64LocatorSize && file.Read(endAt - kZip64LocatorSize, 4, signature) &&
           U32(signature, 0) == kZip64LocatorSignature;
}

// A value of the end record agrees with the ZIP64 one when equal or saturated.
bool Agrees(std::uint64_t narrow, std::uint64_t wide, std::uint64_t saturated) {
    return narrow == saturated || narrow == wide;
}

// Where the directory lies, from the end record at `endAt` (and the ZIP64 end record).
Status LocateDirectory(ArchiveFile& file, std::uint64_t endAt, std::string_view end, Directory& directory) {
    // The comment length at offset 20 must not run past the end of the file. Bytes after the
    // comment are tolerated.
    if (end.size() - kEndSize < U16(end, 20))
        return ZipError(kInconsistent);
    // The end record holds this disk's number at 4, the directory's disk at 6, the entries on this
    // disk at 8, the total at 10, the size at 12 and the offset at 16.
    std::uint64_t disk = U16(end, 4), directoryDisk = U16(end, 6), onDisk = U16(end, 8);
    directory = {U32(end, 16), U32(end, 12), U16(end, 10), endAt};
    if (HasZip64Locator(file, endAt)) {
        std::uint64_t recordAt = 0;
        std::string record;
        if (Status read = ReadZip64End(file, endAt, recordAt, record); !read)
            return read;
        // The ZIP64 record holds the entries on this disk at 24, the total at 32, the size at 40
        // and the offset at 48. Here the directory must end where this record begins.
        const Directory wide{U64(record, 48), U64(record, 40), U64(record, 32), recordAt};
        // A 32-bit offset of 0xFFFFFFFF agrees with any 64-bit offset, while 100 against 200 is
        // refused.
        if (!Agrees(directory.offset, wide.offset, kSaturated32) || !Agrees(directory.size, wide.size, kSaturated32) ||
            !Agrees(directory.count, wide.count, kSaturated16) || !Agrees(onDisk, U64(record, 24), kSaturated16))
            return ZipError(kInconsistent);
        disk = U32(record, 16);
        directoryDisk = U32(record, 20);
        onDisk = U64(record, 24);
        directory = wide;
    }
    if (disk != 0 || directoryDisk != 0)
        return ZipError(kMultiDisk);
    if (onDisk != directory.count)
        return ZipError(kNotAZip);
    if (directory.offset > directory.end || directory.end - directory.offset < directory.size)
        return ZipError(kInconsistent);
    // Each entry needs at least 46 bytes, which also bounds the vector ReadEntries allocates. A
    // 460-byte directory allows at most 10 entries.
    if (directory.count > directory.size / kEntrySize)
        return ZipError(kInconsistent);
    return Status::Ok();
}

// Each entry's room: up to the next local header in the file, or the directory. An entry
// whose header lies past the directory has none.
void MeasureRooms(std::vector<DirectoryEntry>& entries, std::uint64_t directoryOffset) {
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Entries are ordered by local header so that each entry's room ends at the next header above
    // it.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].localOffset < entries[b].localOffset; });
    std::uint64_t next = directoryOffset;
    // This walks from the highest header down. next holds the lowest header seen so far, starting
    // at the directory's offset. With headers at 0 and 500 and the directory at 900, the entry at
    // 500 gets a room of 900 and the entry at 0 a room of 500.
    for (std::size_t i = order.size(); i-- > 0;) {
        DirectoryEntry& entry = entries[order[i]];
        if (i + 1 < order.size()) {
            DirectoryEntry& after = entries[order[i + 1]];
            // Equal offsets sit next to each other after sorting. The upper one was already
            // measured, so this entry takes its room, and next already covers the offset.
            if (after.localOffset == entry.localOffset) {
                entry.sharesHeader = after.sharesHeader = true;
                entry.room = after.room;
                continue;
            }
        }
        // For a header past the directory, next is below it, so its room equals its own offset and
        // LocateData refuses it.
        entry.room = std::max(next, entry.localOffset);
        next = std::min(next, entry.localOffset);
    }
}

Status ReadEntries(ArchiveFile& file, const Directory& where, std::vector<DirectoryEntry>& entries) {
    std::string directory;
    // The size was bounded by end in LocateDirectory, and Read also checks it against the file.
    if (Status read = file.Read(where.offset, static_cast<std::size_t>(where.size), directory); !read)
        return read;
    std::vector<DirectoryEntry> parsed(static_cast<std::size_t>(where.count));
    std::size_t at = 0;
    for (auto& entry : parsed) {
        if (Status ok = ParseEntry(directory, at, entry); !ok)
            return ok;
    }
    // The parsed entries must fill the directory exactly; leftover bytes are refused.
    if (at != directory.size())
        return ZipError(kInconsistent);
    MeasureRooms(parsed, where.offset);
    // The caller's vector is replaced only when every entry has parsed.
    entries = std::move(parsed);
    return Status::Ok();
}

} // namespace

Status ReadDirectory(ArchiveFile& file, std::vector<DirectoryEntry>& entries) {
    if (file.Size() == 0) {
        entries.clear(); // an archive without entries that nothing was written into yet
        return Status::Ok();
    }
    if (file.Size() < kEndSize)
        return ZipError(kNotAZip);
    // For a file of 30 bytes, the whole file is the tail.
    const std::uint64_t tailLength = std::min<std::uint64_t>(file.Size(), kEndSize + kLongestComment);
    const std::uint64_t tailAt = file.Size() - tailLength;
    std::string tail;
    if (Status loaded = file.Read(tailAt, static_cast<std::size_t>(tailLength), tail); !loaded)
        return loaded;
    std::optional<Status> first;
    int read = 0;
    // The walk starts at the last position an end record fits and moves toward the start of the
    // tail. Only candidates that LocateDirectory accepts count toward the limit.
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0 && read < kDirectoriesTried;) {
        if (U32(tail, at) != kEndSignature)
            continue;
        Directory where;
        // tailAt + at is the candidate's offset in the file.
        Status found = LocateDirectory(file, tailAt + at, std::string_view(tail).substr(at), where);
        if (found) {
            ++read;
            found = ReadEntries(file, where, entries);
            if (found)
                return found;
        }
        // The kept error is the one from the candidate nearest the end of the file.
        if (!first)
            first = std::move(found);
    }
    return first ? *first : ZipError(kNotAZip);
}

} // namespace olv::platform::zlib
