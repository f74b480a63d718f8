#include "install/process_exists.h"

#include <algorithm>

namespace olv::install {
namespace {

std::string AsciiUpper(std::string text) {
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
    return text;
}

std::string FilePart(const std::string& path) {
    const auto cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

bool ProcessExists(platform::Processes& processes, const std::string& name) {
    return ProcessExists(processes.Snapshot(), name);
}

bool ProcessExists(const std::vector<std::string>& snapshot, const std::string& name) {
    const std::string wanted = AsciiUpper(name);
    return std::any_of(snapshot.begin(), snapshot.end(), [&](const std::string& executable) {
        return AsciiUpper(FilePart(executable)) == wanted || AsciiUpper(executable) == wanted;
    });
}

} // namespace olv::install
