#include "platform/libzip/zip_libzip.h"

#include "platform/libzip/claimed_bytes.h"
#include "platform/libzip/zip_errors_libzip.h"
#include "platform/replacing_file.h"
#include "platform/zlib/entry_reader.h"
#include "platform/zlib/zip_directory.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <zip.h>

namespace olv::platform::libzip {
namespace {

constexpr std::size_t kReadBuffer = 256 * 1024;
constexpr std::size_t kFileBuffer = 1024 * 1024;

// The failure a libzip error stands for.
Status ZipStatus(zip_error_t& error) {
    return ZipErrorStatus(error);
}

Status ZipStatus(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    Status status = ZipStatus(error);
    zip_error_fini(&error);
    return status;
}

ZipEntry ReadEntry(zip_t* archive, zip_uint64_t index) {
    ZipEntry entry;
    const char* stored = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const char* decoded = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    entry.storedName = stored ? stored : "";
    entry.name = decoded ? decoded : entry.storedName;
    entry.encoding = entry.name == entry.storedName ? ZipNameEncoding::Utf8 : ZipNameEncoding::Cp437;
    entry.folder = !entry.name.empty() && entry.name.back() == '/';
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        entry.size = stat.size;
    if ((stat.valid & ZIP_STAT_CRC) != 0)
        entry.crc = stat.crc;
    return entry;
}

FileStamp ReadStamp(zip_t* archive, zip_uint64_t index) {
    FileStamp stamp;
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME))
        stamp.modified = static_cast<std::int64_t>(stat.mtime);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX)
        stamp.executable = ((attributes >> 16) & 0111) != 0;
    return stamp;
}

// The archive file for libzip, read through a large window: libzip asks for a few KiB at a
// time and seeks before every entry, which straight file reads would turn into many small
// reads and seeks.
class ArchiveReader {
public:
    explicit ArchiveReader(std::ifstream file) : file_(std::move(file)) {
        zip_error_init(&error_);
        file_.seekg(0, std::ios::end);
        size_ = file_ ? static_cast<zip_int64_t>(file_.tellg()) : 0;
    }
    ~ArchiveReader() { zip_error_fini(&error_); }

    static zip_int64_t Command(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        return static_cast<ArchiveReader*>(self)->Run(data, length, command);
    }

    // What each entry reads is watched from BeginEntry to EndEntry; a read of bytes that an
    // earlier entry was read from fails, and Overlapped() tells so.
    void BeginEntry() {
        claims_.BeginEntry();
        overlapped_ = false;
    }
    void EndEntry() { claims_.EndEntry(); }
    bool Overlapped() const { return overlapped_; }

private:
    zip_int64_t Run(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            position_ = 0;
            return 0;
        case ZIP_SOURCE_READ:
            if (!claims_.Read(static_cast<std::uint64_t>(position_), length)) {
                overlapped_ = true;
                zip_error_set(&error_, ZIP_ER_INCONS, 0);
                return -1;
            }
            return Read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = static_cast<zip_uint64_t>(size_);
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_FREE:
            delete this;
            return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t to = zip_source_seek_compute_offset(position_, size_, data, length, &error_);
            if (to < 0)
                return -1;
            position_ = to;
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return position_;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    zip_int64_t Read(char* into, zip_uint64_t length) {
        zip_uint64_t copied = 0;
        while (copied < length && position_ < size_) {
            if (position_ < start_ || position_ >= start_ + static_cast<zip_int64_t>(window_.size())) {
                if (!Fill())
                    return copied > 0 ? static_cast<zip_int64_t>(copied) : -1;
            }
            const auto offset = static_cast<std::size_t>(position_ - start_);
            const std::size_t count = std::min<std::size_t>(window_.size() - offset, length - copied);
            std::memcpy(into + copied, window_.data() + offset, count);
            copied += count;
            position_ += static_cast<zip_int64_t>(count);
        }
        return static_cast<zip_int64_t>(copied);
    }

    bool Fill() {
        window_.resize(kFileBuffer);
        start_ = position_;
        file_.clear();
        file_.seekg(start_);
        file_.read(window_.data(), static_cast<std::streamsize>(window_.size()));
        window_.resize(file_.bad() ? 0 : static_cast<std::size_t>(file_.gcount()));
        const std::size_t got = window_.size();
        if (got == 0)
            zip_error_set(&error_, ZIP_ER_READ, EIO);
        return got > 0;
    }

    std::ifstream file_;
    ClaimedBytes claims_;
    bool overlapped_ = false;
    zip_error_t error_;
    zip_int64_t size_ = 0;
    zip_int64_t position_ = 0;
    zip_int64_t start_ = 0;
    std::vector<char> window_;
};

class LibzipArchive : public ZipArchive {
public:
    // `reader` is the archive's source, which libzip owns and keeps as long as the archive.
    LibzipArchive(zip_t* archive, ArchiveReader& reader, std::string hostPath)
        : archive_(archive, zip_discard), reader_(reader), hostPath_(std::move(hostPath)) {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i)
            entries_.push_back(ReadEntry(archive, static_cast<zip_uint64_t>(i)));
    }

    const std::vector<ZipEntry>& Entries() const override { return entries_; }

    Status Extract(std::size_t index, const std::string& hostFolder, const std::string& fileName,
                   const ZipProgress& progress) override {
        reader_.BeginEntry();
        Status extracted = ExtractEntry(index, hostFolder, fileName, progress);
        reader_.EndEntry();
        if (!extracted && reader_.Overlapped())
            return Status::Error(kZipOverlapping);
        return extracted;
    }

    // This reader refuses data that an entry read before was read from; that depends on the
    // order, unless the directory shows every entry's header and data within a room of its own.
    bool ExtractsInAnyOrder() override {
        zlib::ArchiveFile file;
        std::vector<zlib::DirectoryEntry> directory;
        if (!file.Open(hostPath_) || !zlib::ReadDirectory(file, directory) || directory.size() != entries_.size())
            return false;
        return std::all_of(directory.begin(), directory.end(), [&file](const zlib::DirectoryEntry& entry) {
            std::uint64_t dataOffset = 0;
            return entry.entry.folder || zlib::LocateData(file, entry, dataOffset).ok;
        });
    }

private:
    Status ExtractEntry(std::size_t index, const std::string& hostFolder, const std::string& fileName,
                        const ZipProgress& progress) {
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(archive_.get(), index, 0), zip_fclose);
        if (!in)
            return ZipStatus(*zip_get_error(archive_.get()));
        const std::string target = (std::filesystem::path(hostFolder) / fileName).string();
        if (Status created = out_.Create(target, ReadStamp(archive_.get(), index)); !created)
            return created;
        Status copied = Copy(in.get(), entries_[index].size, progress);
        if (copied)
            return Publish(out_, index);
        out_.Discard();
        return copied;
    }

    // The entry's bytes, no more than it declares: libzip itself would inflate a stream to
    // its end, however far past the declared size that is.
    Status Copy(zip_file_t* in, std::uint64_t declared, const ZipProgress& progress) {
        buffer_.resize(kReadBuffer);
        std::uint64_t written = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(in, buffer_.data(), buffer_.size());
            if (got < 0)
                return ZipStatus(*zip_file_get_error(in));
            if (got == 0)
                return written == declared ? Status::Ok() : ZipStatus(ZIP_ER_INCONS);
            if (static_cast<std::uint64_t>(got) > declared - written)
                return ZipStatus(ZIP_ER_INCONS);
            if (Status stored = out_.Write(buffer_.data(), static_cast<std::size_t>(got)); !stored)
                return stored;
            written += static_cast<std::uint64_t>(got);
            if (progress)
                progress(written);
        }
    }

    std::unique_ptr<zip_t, decltype(&zip_discard)> archive_;
    ArchiveReader& reader_;
    std::string hostPath_;
    std::vector<ZipEntry> entries_;
    std::vector<char> buffer_;
    ReplacingFile out_; // reused, so its buffers are not allocated again for every entry
};

} // namespace

Result<std::unique_ptr<ZipArchive>> LibzipZip::Open(const std::string& hostPath) {
    std::ifstream file(hostPath, std::ios::binary);
    if (!file)
        return ZipStatus(std::filesystem::exists(hostPath) ? ZIP_ER_OPEN : ZIP_ER_NOENT);
    zip_error_t error;
    zip_error_init(&error);
    auto* reader = new ArchiveReader(std::move(file));
    zip_source_t* source = zip_source_function_create(&ArchiveReader::Command, reader, &error);
    if (!source)
        delete reader;
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!opened) {
        if (source)
            zip_source_free(source);
        Status failed = ZipStatus(error);
        zip_error_fini(&error);
        return failed;
    }
    zip_error_fini(&error);
    return std::unique_ptr<ZipArchive>(std::make_unique<LibzipArchive>(opened, *reader, hostPath));
}

} // namespace olv::platform::libzip
