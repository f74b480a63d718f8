// Standard C++ only: the same walk serves every host.
#include "platform/replacing_file.h"

#include <filesystem>

namespace olv::platform {
namespace {

bool LeftTemporary(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    const std::u8string suffix(reinterpret_cast<const char8_t*>(kTemporarySuffix));
    return name.size() > suffix.size() + 1 && (name[0] == u8'.' || name[0] == u8'~') && name.ends_with(suffix);
}

} // namespace

std::size_t RemoveLeftTemporaries(const std::string& hostFolder) {
    namespace fs = std::filesystem;
    const fs::path folder(std::u8string(hostFolder.begin(), hostFolder.end()));
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    std::size_t removed = 0;
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (!walk->is_symlink(error) && walk->is_regular_file(error) && LeftTemporary(walk->path())) {
            std::error_code removal;
            removed += fs::remove(walk->path(), removal) ? 1 : 0;
        }
    }
    return removed;
}

} // namespace olv::platform
