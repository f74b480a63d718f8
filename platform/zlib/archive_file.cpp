/*
 * Opens the archive on the host and reads byte ranges from it, refusing any range that the file's
 * size, taken once at open, does not hold.
 */
#include "platform/zlib/archive_file.h"

#include "platform/stdlib/host_path.h"
#include "platform/zlib/zip_errors.h"

#include <filesystem>
#include <system_error>

namespace olv::platform::zlib {

Status ArchiveFile::Open(const std::string& hostPath) {
    const auto path = stdlib::HostPath(hostPath);
    std::error_code error;
    // Checked before opening, so a failed open can be told apart: an existing file gives the
    // denied error, an absent one the not-found error; the error_code keeps the check from
    // throwing.
    const bool exists = std::filesystem::exists(path, error);
    file_.open(path, std::ios::binary);
    if (!file_)
        return exists ? ZipError(kCantOpen, ErrorKind::Denied) : ZipError(kNoSuchFile, ErrorKind::NotFound);
    file_.seekg(0, std::ios::end);
    const std::streamoff end = file_.tellg();
    if (!file_ || end < 0)
        return ZipError(kSeekError);
    // Every later Holds check is made against this size.
    size_ = static_cast<std::uint64_t>(end);
    return Status::Ok();
}

Status ArchiveFile::Read(std::uint64_t offset, std::size_t length, char* into) {
    if (!Holds(offset, length))
        return ZipError(kPrematureEnd);
    // A short earlier read leaves the stream's fail or end flags set, and seekg would then do
    // nothing.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(into, static_cast<std::streamsize>(length));
    // A file cut short after open ends the read early and is caught here.
    if (file_.gcount() != static_cast<std::streamsize>(length))
        return ZipError(kReadError);
    return Status::Ok();
}

Status ArchiveFile::Read(std::uint64_t offset, std::size_t length, std::string& into) {
    // An out-of-range request leaves the string empty, so the call below fails on Holds before
    // writing anything.
    into.resize(Holds(offset, length) ? length : 0);
    return Read(offset, length, into.data());
}

} // namespace olv::platform::zlib
