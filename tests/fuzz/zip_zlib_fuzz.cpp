// Feeds arbitrary bytes to the zip reader over zlib as an archive and extracts every entry:
// besides the sanitizers' findings, a reader that hands on more than an entry's declared
// size, or reports success for a file of another size, stops the run.
#include "platform/zlib/zip_zlib.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using olv::platform::ZipArchive;

constexpr std::size_t kEntriesExtracted = 32;

const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / ("olv-zip-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made / "out");
        return made;
    }();
    return folder;
}

void ExtractAll(ZipArchive& archive) {
    const auto& entries = archive.Entries();
    const std::string out = (Folder() / "out").string();
    for (std::size_t i = 0; i < entries.size() && i < kEntriesExtracted; ++i) {
        std::uint64_t reported = 0;
        const auto extracted = archive.Extract(i, out, "f", [&](std::uint64_t at) { reported = at; });
        if (reported > entries[i].size)
            std::abort();
        if (extracted.ok && fs::file_size(Folder() / "out" / "f") != entries[i].size)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path archivePath = Folder() / "in.zip";
    std::ofstream(archivePath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    olv::platform::zlib::ZlibZip zip;
    if (auto archive = zip.Open(archivePath.string()))
        ExtractAll(**archive);
    return 0;
}
