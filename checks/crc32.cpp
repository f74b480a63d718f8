#include "checks/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace olv::checks {

// zlib's sum is the zip one and many times faster than a byte-at-a-time table.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    uLong sum = crc;
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), UINT_MAX);
        sum = crc32(sum, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece));
        bytes.remove_prefix(piece);
    }
    return static_cast<std::uint32_t>(sum);
}

} // namespace olv::checks
