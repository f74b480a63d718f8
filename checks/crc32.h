#pragma once
// CRC-32 as zip archives declare it for each entry (the IEEE polynomial, reflected).
#include <cstdint>
#include <string_view>

namespace olv::checks {

// Continues `crc` (0 to start) over `bytes`, so a large file can be summed in pieces.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

} // namespace olv::checks
