/*
 * Creates and removes per-test folders under the system temporary folder, and reads, writes and
 * lists files by UTF-8 path. Each path is converted to the host form through HostPath, and names
 * read back are converted through HostText.
 */
#include "tests/windows/temp_folder.h"

#include "platform/stdlib/host_path.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <system_error>

#include <process.h>

namespace olv::test {

// The process id separates processes, and a counter shared by all threads of the process separates
// calls; the atomic increment gives each call its own number.
std::string UniqueName(const std::string& prefix) {
    static std::atomic<int> counter{0};
    return prefix + std::to_string(::_getpid()) + "_" + std::to_string(counter++);
}

TempFolder::TempFolder() {
    const auto folder = std::filesystem::temp_directory_path() / platform::stdlib::HostPath(UniqueName("olvtest"));
    std::filesystem::create_directories(folder);
    // lexically_normal folds ".", ".." and repeated separators.
    path_ = platform::stdlib::HostText(folder.lexically_normal());
    // Trailing separators are dropped, but a path of three characters or fewer, such as "C:\", is
    // kept whole.
    while (path_.size() > 3 && (path_.back() == '\\' || path_.back() == '/'))
        path_.pop_back();
}

// Errors are ignored so that a file left open cannot make the destructor throw.
TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(platform::stdlib::HostPath(path_), ignored);
}

std::string Slurp(const std::string& path) {
    std::ifstream in(platform::stdlib::HostPath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream(platform::stdlib::HostPath(path), std::ios::binary) << bytes;
}

std::vector<std::string> EntryNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(platform::stdlib::HostPath(folder)))
        names.push_back(platform::stdlib::HostText(entry.path().filename()));
    // Sorted because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace olv::test
