// The Windows-path parser on any path and current folder: it ends, and what it gives is a
// clean path that reads back as itself.
#include "platform/posix/windows_path.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

using olv::platform::posix::JoinWindowsPath;
using olv::platform::posix::ParseWindowsPath;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string current = input.ConsumeRandomLengthString(256);
    const std::string path = input.ConsumeRemainingBytesAsString();
    const auto parsed = ParseWindowsPath(path, current);
    if (!parsed)
        return 0;
    for (const auto& part : parsed->components) {
        if (part.empty() || part == "." || part == ".." || part.find_first_of("\\/") != std::string::npos)
            __builtin_trap();
    }
    const auto again = ParseWindowsPath(JoinWindowsPath(*parsed), "");
    if (!again || again->root != parsed->root || again->components != parsed->components)
        __builtin_trap();
    return 0;
}
