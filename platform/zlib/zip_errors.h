#pragma once
// The texts of the zip reader's errors. Where the reader over libzip reports the same fault,
// the words are the same, so a log reads alike whichever reader a build has.
#include "platform/status.h"

#include <string>
#include <zlib.h>

namespace olv::platform::zlib {

inline constexpr const char* kNoSuchFile = "No such file";
inline constexpr const char* kCantOpen = "Can't open file";
inline constexpr const char* kSeekError = "Seek error";
inline constexpr const char* kReadError = "Read error";
inline constexpr const char* kPrematureEnd = "Premature end of file";
inline constexpr const char* kNotAZip = "Not a zip archive";
inline constexpr const char* kInconsistent = "Zip archive inconsistent";
inline constexpr const char* kMultiDisk = "Multi-disk zip archives not supported";
inline constexpr const char* kInvalidArgument = "Invalid argument";
inline constexpr const char* kNoPassword = "No password provided";
inline constexpr const char* kMethodNotSupported = "Compression method not supported";
inline constexpr const char* kCrcError = "CRC error";
inline constexpr const char* kCompressedDataInvalid = "Compressed data invalid";
inline constexpr const char* kMallocFailure = "Malloc failure";
// Only this reader refuses entries that share bytes with another: an archive built so is
// damaged or made to fill the disk.
inline constexpr const char* kOverlapping = "dados sobrepostos aos de outra entrada; não foi extraído";

inline Status ZipError(const char* text, ErrorKind kind = ErrorKind::Other) {
    return Status::Error(kind, text);
}

// zlib's own words for one of its return codes.
inline Status ZlibError(int code) {
    return Status::Error(std::string("Zlib error: ") + zError(code));
}

} // namespace olv::platform::zlib
