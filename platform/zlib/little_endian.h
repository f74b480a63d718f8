#pragma once
// Numbers as zip archives store them: little-endian, at a byte offset of a record.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace olv::platform::zlib {

// The `width`-byte number at `at`; the caller has checked that the record holds it.
inline std::uint64_t LittleEndian(std::string_view record, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(record[at + static_cast<std::size_t>(i)]);
    return value;
}

inline std::uint16_t U16(std::string_view record, std::size_t at) {
    return static_cast<std::uint16_t>(LittleEndian(record, at, 2));
}
inline std::uint32_t U32(std::string_view record, std::size_t at) {
    return static_cast<std::uint32_t>(LittleEndian(record, at, 4));
}
inline std::uint64_t U64(std::string_view record, std::size_t at) {
    return LittleEndian(record, at, 8);
}

} // namespace olv::platform::zlib
