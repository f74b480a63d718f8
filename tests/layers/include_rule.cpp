#include "tests/layers/include_rule.h"

#include <array>
#include <string_view>

namespace olv::layers {
namespace {

struct Layer {
    std::string_view folder; // "gui/qt": its files and everything below it
    int rank;                // a file may include ranks below its own
};

// Lowest first. Folders of one rank are side by side: neither includes the other.
constexpr std::array kLayers{
    Layer{"text", 0},       Layer{"platform", 1}, Layer{"model", 2},     Layer{"transfer", 3}, Layer{"config", 3},
    Layer{"dataaccess", 3}, Layer{"tools", 3},    Layer{"site", 3},      Layer{"install", 4},  Layer{"checks", 5},
    Layer{"app", 6},        Layer{"gui/qt", 7},   Layer{"gui/win32", 7}, Layer{"cli", 7},      Layer{"main", 8},
};

// What the front ends share: the header at gui/'s root, which only they include.
constexpr int kFrontEndRank = 7;
constexpr std::string_view kSharedFrontEndFolder = "gui";

bool InFolder(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

bool AtFolderRoot(std::string_view path, std::string_view folder) {
    return InFolder(path, folder) && path.find('/', folder.size() + 1) == std::string_view::npos;
}

const Layer* LayerOf(std::string_view path) {
    for (const auto& layer : kLayers)
        if (InFolder(path, layer.folder))
            return &layer;
    return nullptr;
}

} // namespace

std::optional<std::string> IncludeViolation(const std::string& file, const std::string& included) {
    const Layer* from = LayerOf(file);
    if (!from)
        return std::nullopt;
    if (AtFolderRoot(included, kSharedFrontEndFolder))
        return from->rank >= kFrontEndRank
                   ? std::nullopt
                   : std::optional<std::string>(file + " is below the front ends and includes " + included);
    const Layer* to = LayerOf(included);
    if (!to)
        return file + " includes " + included + ", which belongs to no layer";
    if (to == from || to->rank < from->rank)
        return std::nullopt;
    if (to->rank == from->rank)
        return file + " includes " + included + " from a folder beside its own (" + std::string(to->folder) + ")";
    return file + " includes " + included + " from a layer above (" + std::string(to->folder) + ")";
}

} // namespace olv::layers
