#pragma once
// The layers of the source tree and which folders each may include. A file may include its own
// folder and the layers below it; the front ends never include one another. Tests and
// benchmarks sit above everything and are not checked.
#include <optional>
#include <string>

namespace olv::layers {

// Why `file` (a path from the tree's root, "install/folders.cpp") may not include `included`
// ("app/form.h"), or nothing when it may.
std::optional<std::string> IncludeViolation(const std::string& file, const std::string& included);

} // namespace olv::layers
