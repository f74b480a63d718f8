#pragma once
// Reading zip archives: the directory with the names as stored, and streaming extraction
// of one entry at a time.
#include "platform/replacing_file.h"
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
    std::uint32_t crc = 0;  // CRC-32 of the uncompressed bytes, as the directory declares it
};

// Why a zip reader refuses an entry whose data another entry was read from: an archive built
// so is damaged or made to fill the disk. (An entry whose data inflates past its declared size
// is refused as "Zip archive inconsistent", in the zip readers' own words.)
inline constexpr char kZipOverlapping[] = "dados sobrepostos aos de outra entrada; não foi extraído";

// Bytes of the current entry written so far.
using ZipProgress = std::function<void(std::uint64_t written)>;

class ZipArchive {
public:
    virtual ~ZipArchive() = default;
    virtual const std::vector<ZipEntry>& Entries() const = 0;
    // Writes the content of entry `index` as the file `fileName` of the host folder
    // `hostFolder`. The file is replaced only when the entry was read in full and its check
    // sum matched, so a damaged entry never leaves a damaged file. An entry that shares data
    // with another (kZipOverlapping) or inflates past its declared size is refused and stopped
    // there. Keeps the entry's modification time and, for entries made on Unix, whether the
    // file is executable.
    virtual Status Extract(std::size_t index, const std::string& hostFolder, const std::string& fileName,
                           const ZipProgress& progress) = 0;
    // Whether extracting the entries in any order, on several handles of the archive at once,
    // ends as extracting them one after the other does: no entry's data can be refused for
    // lying within another's that was read before.
    virtual bool ExtractsInAnyOrder() = 0;

    // Where the files that replace older ones wait, to reach the disk together before they
    // take their names (ReplacingFile::CommitOrWait); without it such a file replaces the
    // older one at once, its data perhaps still on its way: only to measure what waiting costs.
    void WaitToReplace(Replacements* later) { later_ = later; }

protected:
    Status Publish(ReplacingFile& file, std::size_t index) const {
        return later_ ? file.CommitOrWait(*later_, index) : file.Commit();
    }

private:
    Replacements* later_ = nullptr;
};

class Zip {
public:
    virtual ~Zip() = default;
    // Opens the archive at host path `hostPath` and reads its directory.
    virtual Result<std::unique_ptr<ZipArchive>> Open(const std::string& hostPath) = 0;
};

} // namespace olv::platform
