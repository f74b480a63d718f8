#pragma once
// Host paths are UTF-8 text on every system; the standard library's paths take them
// through char8_t, so that Windows does not read them in its narrow code page.
#include <filesystem>
#include <string>

namespace olv::platform::stdlib {

inline std::filesystem::path HostPath(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string HostText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The file `fileName` of the host folder `hostFolder`.
inline std::string JoinHostPath(const std::string& hostFolder, const std::string& fileName) {
    return HostText(HostPath(hostFolder) / HostPath(fileName));
}

} // namespace olv::platform::stdlib
