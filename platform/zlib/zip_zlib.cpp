/*
 * Opens a zip archive with zlib and extracts its entries to host files. ZlibZip::Open opens the
 * file and reads its directory, and the resulting ZlibArchive holds both. Extract checks that the
 * entry is readable and locates its data, then creates the output, streams the content through the
 * shared EntryReader into the reused ReplacingFile, and publishes the output on success or
 * discards it on failure. The archive file, reader and output are shared by every Extract call on
 * one archive.
 */
#include "platform/zlib/zip_zlib.h"

#include "platform/replacing_file.h"
#include "platform/stdlib/host_path.h"
#include "platform/zlib/archive_file.h"
#include "platform/zlib/entry_reader.h"
#include "platform/zlib/zip_directory.h"
#include "platform/zlib/zip_errors.h"

#include <ctime>

namespace olv::platform::zlib {
namespace {

constexpr unsigned kMadeOnUnix = 3;

// The modification time, stored as local date and time in the DOS format.
std::optional<std::int64_t> DosTime(std::uint16_t time, std::uint16_t date) {
    std::tm parts{};
    // Letting mktime decide whether daylight saving applies to the stored local time.
    parts.tm_isdst = -1;
    // DOS counts years from 1980 and tm from 1900, so a year field of 40 gives tm_year 120.
    parts.tm_year = ((date >> 9) & 127) + 80;
    parts.tm_mon = ((date >> 5) & 15) - 1;
    parts.tm_mday = date & 31;
    parts.tm_hour = (time >> 11) & 31;
    parts.tm_min = (time >> 5) & 63;
    // DOS stores seconds halved in the low 5 bits, so a field of 10 gives 20 seconds.
    parts.tm_sec = (time << 1) & 62;
    const std::time_t seconds = std::mktime(&parts);
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

FileStamp Stamp(const DirectoryEntry& entry) {
    FileStamp stamp;
    stamp.modified = DosTime(entry.dosTime, entry.dosDate);
    // The high byte of madeBy names the system that wrote the entry.
    if ((entry.madeBy >> 8) == kMadeOnUnix)
        stamp.executable = ((entry.externalAttributes >> 16) & 0111) != 0;
    return stamp;
}

class ZlibArchive : public ZipArchive {
public:
    ZlibArchive(ArchiveFile file, std::vector<DirectoryEntry> directory)
        : file_(std::move(file)), directory_(std::move(directory)) {
        // Copies of the ZipEntry values are kept so that Entries can return them as a vector.
        entries_.reserve(directory_.size());
        for (const auto& entry : directory_)
            entries_.push_back(entry.entry);
    }

    const std::vector<ZipEntry>& Entries() const override { return entries_; }

    Status Extract(std::size_t index, const std::string& hostFolder, const std::string& fileName,
                   const ZipProgress& progress) override {
        if (index >= directory_.size())
            return ZipError(kInvalidArgument);
        const DirectoryEntry& entry = directory_[index];
        std::uint64_t dataOffset = 0;
        if (Status readable = Readable(entry); !readable)
            return readable;
        if (Status located = LocateData(file_, entry, dataOffset); !located)
            return located;
        // Both checks come before Create, so a refused entry never creates an output file.
        if (Status created = out_.Create(stdlib::JoinHostPath(hostFolder, fileName), Stamp(entry)); !created)
            return created;
        std::uint64_t written = 0;
        Status copied = reader_.Read(file_, entry, dataOffset, [&](const char* data, std::size_t size) {
            if (Status stored = out_.Write(data, size); !stored)
                return stored;
            written += size;
            // Progress receives the running total of bytes written, not the size of each piece.
            if (progress)
                progress(written);
            return Status::Ok();
        });
        if (copied)
            return Publish(out_, index);
        // On any failure, the partial output is dropped.
        out_.Discard();
        return copied;
    }

    // Whether an entry is refused depends on the directory alone, never on what was read before.
    bool ExtractsInAnyOrder() override { return true; }

private:
    ArchiveFile file_;
    std::vector<DirectoryEntry> directory_;
    std::vector<ZipEntry> entries_;
    EntryReader reader_;
    ReplacingFile out_; // reused, so its buffers are not allocated again for every entry
};

} // namespace

Result<std::unique_ptr<ZipArchive>> ZlibZip::Open(const std::string& hostPath) {
    ArchiveFile file;
    if (Status opened = file.Open(hostPath); !opened)
        return opened;
    std::vector<DirectoryEntry> directory;
    if (Status read = ReadDirectory(file, directory); !read)
        return read;
    return std::unique_ptr<ZipArchive>(std::make_unique<ZlibArchive>(std::move(file), std::move(directory)));
}

} // namespace olv::platform::zlib
