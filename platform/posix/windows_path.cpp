#include "platform/posix/windows_path.h"

#include "text/names.h"
#include "text/paths.h"

#include <span>

namespace olv::platform::posix {
namespace {

void Append(std::vector<std::string>& into, std::span<const std::string_view> parts) {
    for (const auto part : parts) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!into.empty())
                into.pop_back();
            continue;
        }
        into.emplace_back(part);
    }
}

} // namespace

std::optional<WindowsPath> ParseWindowsPath(const std::string& path, const std::string& current) {
    WindowsPath result;
    if (path.size() >= 2 && text::IsSeparator(path[0]) && text::IsSeparator(path[1])) {
        const auto parts = text::SplitPath(std::string_view(path).substr(2));
        if (parts.size() < 2)
            return std::nullopt;
        result.root = "\\\\" + text::UpperAscii(parts[0]) + "\\" + text::UpperAscii(parts[1]);
        Append(result.components, std::span(parts).subspan(2));
        return result;
    }
    if (text::StartsWithDrive(path)) {
        // "S:OLVAXEN" is relative to the drive's current folder, its root here.
        result.root = text::UpperAscii(path.substr(0, 2));
        Append(result.components, text::SplitPath(std::string_view(path).substr(2)));
        return result;
    }
    auto base = ParseWindowsPath(current, "");
    if (!base || current.empty())
        return std::nullopt;
    result = *base;
    if (!path.empty() && text::IsSeparator(path[0]))
        result.components.clear();
    Append(result.components, text::SplitPath(path));
    return result;
}

std::string JoinWindowsPath(const WindowsPath& path) {
    std::string text = path.root;
    for (const auto& part : path.components)
        text += "\\" + part;
    if (path.components.empty())
        text += "\\";
    return text;
}

} // namespace olv::platform::posix
