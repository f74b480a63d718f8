// The check of archive entry names: whatever it accepts stays below the destination.
#include "transfer/entry_path.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool Escapes(const std::string& part) {
    return part.empty() || part == "." || part.find_first_not_of(". ") == std::string::npos ||
           part.find_first_of(":/\\") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool folder = data[0] & 1;
    const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto path = olv::transfer::SafeEntryPath(name, folder);
    if (!path)
        return 0;
    for (const auto& part : path->folders) {
        if (Escapes(part))
            __builtin_trap();
    }
    if (!folder && Escapes(path->file))
        __builtin_trap();
    if (folder && !path->file.empty())
        __builtin_trap();
    return 0;
}
