#pragma once
// Where the unattended mode may write its result: standard output, a new file or a regular file
// it replaces, never a device, a pipe, a folder or a link (the program may run as a super-user).
#include <string>

namespace olv::cli {

inline constexpr const char* kStandardOutput = "-";

// Why the result may not be written at `path`; empty when it may.
std::string ResultFileRefusal(const std::string& path);

} // namespace olv::cli
