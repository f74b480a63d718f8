#pragma once
// Reading zip archives: the directory with the names as stored, and streaming extraction
// of one entry at a time.
#include "platform/status.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olv::platform {

// How the archive stores an entry's name: flagged as UTF-8 (or plain ASCII), or in the
// DOS code page 437 of older Windows tools.
enum class ZipNameEncoding { Utf8, Cp437 };

struct ZipEntry {
    std::string name;       // UTF-8, converted from code page 437 when stored so
    std::string storedName; // the bytes of the name as the archive holds them
    ZipNameEncoding encoding = ZipNameEncoding::Utf8;
    bool folder = false;    // the name ends in a slash
    std::uint64_t size = 0; // uncompressed bytes
};

// Bytes of the current entry written so far.
using ZipProgress = std::function<void(std::uint64_t written)>;

class ZipArchive {
public:
    virtual ~ZipArchive() = default;
    virtual const std::vector<ZipEntry>& Entries() const = 0;
    // Writes the content of entry `index` as the file `fileName` of the host folder
    // `hostFolder`. The file is replaced only when the entry was read in full and its check
    // sum matched, so a damaged entry never leaves a damaged file. Keeps the entry's
    // modification time and, for entries made on Unix, whether the file is executable.
    virtual Status Extract(std::size_t index, const std::string& hostFolder, const std::string& fileName,
                           const ZipProgress& progress) = 0;
};

class Zip {
public:
    virtual ~Zip() = default;
    // Opens the archive at host path `hostPath` and reads its directory.
    virtual Result<std::unique_ptr<ZipArchive>> Open(const std::string& hostPath) = 0;
};

} // namespace olv::platform
