#include "checks/installed_files.h"

#include "checks/crc32.h"
#include "platform/stdlib/host_path.h"
#include "text/paths.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <thread>

namespace olv::checks {
namespace {

// Summing is as fast as reading from the cache: two readers keep both cores busy.
constexpr unsigned kReaders = 2;
constexpr std::size_t kBlock = 256 * 1024;

enum class Quick { Same, Different, Unsure };

// Reads the host file `host` to its end in blocks, against its entry. Unsure when it does not
// open or read (missing, a folder, locked): the Windows path tells which.
Quick CompareHostFile(const std::string& host, const InstalledFile& file, std::vector<char>& block) {
    std::ifstream in(platform::stdlib::HostPath(host), std::ios::binary);
    if (!in)
        return Quick::Unsure;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        size += got;
        if (size > file.size)
            return Quick::Different; // a larger file is not read to its end
        crc = Crc32(std::string_view(block.data(), got), crc);
    }
    if (in.bad())
        return Quick::Unsure;
    return size == file.size && crc == file.crc ? Quick::Same : Quick::Different;
}

// The way through the Windows path: whatever is in the file's place, in the platform's words.
std::optional<FileDifference> CompareByName(platform::Files& files, const InstalledFile& file) {
    const std::string& path = file.path;
    if (files.DirectoryExists(path))
        return FileDifference{FileState::Folder, ""};
    if (!files.FileExists(path))
        return FileDifference{FileState::Missing, ""};
    auto bytes = files.ReadFile(path);
    if (!bytes)
        return FileDifference{FileState::Unreadable, bytes.Message()};
    if (bytes.Value().size() != file.size || Crc32(bytes.Value()) != file.crc)
        return FileDifference{FileState::Different, ""};
    return std::nullopt;
}

// The host path of each file, its folder found once for all the files in it; empty when the
// folder's drive is unknown.
std::vector<std::string> HostPaths(platform::Files& files, const std::vector<InstalledFile>& installed) {
    std::map<std::string, std::optional<std::string>, std::less<>> folders;
    std::vector<std::string> hosts;
    hosts.reserve(installed.size());
    for (const InstalledFile& file : installed) {
        const std::string_view folder = text::FolderPath(file.path);
        auto found = folders.find(folder);
        if (found == folders.end())
            found = folders.emplace(std::string(folder), files.NativePath(std::string(folder))).first;
        hosts.push_back(found->second
                            ? platform::stdlib::JoinHostPath(*found->second, std::string(text::FileName(file.path)))
                            : std::string());
    }
    return hosts;
}

} // namespace

std::vector<std::optional<FileDifference>> CompareInstalled(platform::Files& files,
                                                            const std::vector<InstalledFile>& installed) {
    const std::vector<std::string> hosts = HostPaths(files, installed);
    std::vector<Quick> quick(installed.size(), Quick::Unsure);
    std::atomic<std::size_t> next{0};
    const auto read = [&] {
        std::vector<char> block(kBlock);
        for (std::size_t i = next++; i < installed.size(); i = next++) {
            if (!hosts[i].empty())
                quick[i] = CompareHostFile(hosts[i], installed[i], block);
        }
    };
    std::vector<std::thread> readers;
    for (unsigned r = 1; r < std::min<std::size_t>(kReaders, installed.size()); ++r)
        readers.emplace_back(read);
    read();
    for (auto& reader : readers)
        reader.join();

    std::vector<std::optional<FileDifference>> differences(installed.size());
    for (std::size_t i = 0; i < installed.size(); ++i) {
        if (quick[i] == Quick::Different)
            differences[i] = FileDifference{FileState::Different, ""};
        else if (quick[i] == Quick::Unsure)
            differences[i] = CompareByName(files, installed[i]);
    }
    return differences;
}

} // namespace olv::checks
