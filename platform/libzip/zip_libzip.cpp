#include "platform/libzip/zip_libzip.h"

#include "platform/replacing_file.h"

#include <filesystem>
#include <zip.h>

namespace olv::platform::libzip {
namespace {

constexpr std::size_t kReadBuffer = 256 * 1024;

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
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

class LibzipArchive : public ZipArchive {
public:
    explicit LibzipArchive(zip_t* archive) : archive_(archive, zip_discard) {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i)
            entries_.push_back(ReadEntry(archive, static_cast<zip_uint64_t>(i)));
    }

    const std::vector<ZipEntry>& Entries() const override { return entries_; }

    Status Extract(std::size_t index, const std::string& hostFolder, const std::string& fileName,
                   const ZipProgress& progress) override {
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(archive_.get(), index, 0), zip_fclose);
        if (!in)
            return Status::Error(zip_strerror(archive_.get()));
        ReplacingFile out;
        if (Status created = out.Create((std::filesystem::path(hostFolder) / fileName).string()); !created)
            return created;
        buffer_.resize(kReadBuffer);
        std::uint64_t written = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(in.get(), buffer_.data(), buffer_.size());
            if (got < 0)
                return Status::Error(zip_file_strerror(in.get()));
            if (got == 0)
                break;
            if (Status stored = out.Write(buffer_.data(), static_cast<std::size_t>(got)); !stored)
                return stored;
            written += static_cast<std::uint64_t>(got);
            if (progress)
                progress(written);
        }
        return out.Commit(ReadStamp(archive_.get(), index));
    }

private:
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive_;
    std::vector<ZipEntry> entries_;
    std::vector<char> buffer_;
};

} // namespace

Status LibzipZip::Open(const std::string& hostPath, std::unique_ptr<ZipArchive>& archive) {
    int code = 0;
    zip_t* opened = zip_open(hostPath.c_str(), ZIP_RDONLY, &code);
    if (!opened)
        return Status::Error(ErrorText(code));
    archive = std::make_unique<LibzipArchive>(opened);
    return Status::Ok();
}

} // namespace olv::platform::libzip
