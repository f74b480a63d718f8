#include "install/process_exists.h"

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
    const std::string wanted = AsciiUpper(name);
    bool found = false;
    for (const auto& executable : processes.Snapshot()) {
        if (AsciiUpper(FilePart(executable)) == wanted || AsciiUpper(executable) == wanted)
            found = true;
    }
    return found;
}

} // namespace olv::install
