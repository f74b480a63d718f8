#include "platform/zlib/zip_names.h"

#include "text/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <zlib.h>

namespace olv::platform::zlib {
namespace {

constexpr std::array<std::uint16_t, 32> kControls = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr std::array<std::uint16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

enum class Guess { Ascii, Utf8, Cp437 };

bool PlainAscii(unsigned char byte) {
    return (byte > 31 && byte < 128) || byte == '\t' || byte == '\n' || byte == '\r';
}

// Bytes that follow a lead byte, or -1 when `byte` leads no sequence.
int FollowingBytes(unsigned char byte) {
    if ((byte & 0xE0) == 0xC0)
        return 1;
    if ((byte & 0xF0) == 0xE0)
        return 2;
    if ((byte & 0xF8) == 0xF0)
        return 3;
    return -1;
}

// What a name without the UTF-8 flag most likely is: text that reads as UTF-8 is taken as
// such, as archivers on Unix write names in the system's UTF-8 without setting the flag.
// The test is the loose one of the reader over libzip (lead and continuation bits only), so
// that both readers give an archive the same names.
Guess GuessEncoding(const std::string& name) {
    Guess guess = Guess::Ascii;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (PlainAscii(byte))
            continue;
        const int following = FollowingBytes(byte);
        if (following < 0 || i + following >= name.size())
            return Guess::Cp437;
        for (int k = 1; k <= following; ++k) {
            if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80)
                return Guess::Cp437;
        }
        i += following;
        guess = Guess::Utf8;
    }
    return guess;
}

// A NUL inside a name would cut it short wherever it is handled as a C string.
std::string WithoutNul(std::string text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

// The UTF-8 name of a Unicode path extra field: version 1, the CRC-32 of the name it
// stands for, the name. Ignored when it no longer matches the name or is not UTF-8.
std::optional<std::string> UnicodePathName(const std::string& raw, const std::string& field) {
    if (field.size() < 5 || field[0] != 1)
        return std::nullopt;
    std::uint32_t crc = 0;
    for (int i = 4; i >= 1; --i)
        crc = (crc << 8) | static_cast<unsigned char>(field[i]);
    const auto* bytes = reinterpret_cast<const Bytef*>(raw.data());
    if (crc32_z(crc32_z(0, nullptr, 0), bytes, raw.size()) != crc)
        return std::nullopt;
    std::string name = WithoutNul(field.substr(5));
    if (GuessEncoding(name) == Guess::Cp437)
        return std::nullopt;
    return name;
}

} // namespace

std::string Cp437ToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            text::AppendUtf8(out, kUpperHalf[byte - 0x80]);
        else if (byte < 0x20)
            text::AppendUtf8(out, kControls[byte]);
        else if (byte == 0x7F)
            text::AppendUtf8(out, 0x2302);
        else
            out += c;
    }
    return out;
}

std::optional<ZipName> DecodeName(std::string raw, bool utf8Flag, const std::optional<std::string>& unicodePath) {
    raw = WithoutNul(std::move(raw));
    if (utf8Flag && GuessEncoding(raw) == Guess::Cp437)
        return std::nullopt;
    if (unicodePath) {
        if (auto name = UnicodePathName(raw, *unicodePath))
            return ZipName{*name, *name, ZipNameEncoding::Utf8};
    }
    if (utf8Flag || GuessEncoding(raw) != Guess::Cp437)
        return ZipName{raw, raw, ZipNameEncoding::Utf8};
    return ZipName{raw, Cp437ToUtf8(raw), ZipNameEncoding::Cp437};
}

} // namespace olv::platform::zlib
