/*
 * Converts text between UTF-8, UTF-16 and Windows-1252. NextUtf8 and NextUtf16 each decode one
 * code point from the start of their input, reporting how many units it took and whether it was
 * well formed. The validators, decoders and converters loop over them, removing that many units at
 * each step. Malformed input becomes U+FFFD instead of an error, and AppendUtf8 writes the same
 * for surrogates and values above 0x10FFFF, so every UTF-8 result these functions produce is well
 * formed.
 */
#include "text/encoding.h"

#include <array>

namespace olv::text {
namespace {

// A lead byte of a multi-byte sequence: how many continuation bytes follow, and the range the
// first of them must fall in. The narrowed ranges refuse overlong forms (E0, F0), surrogates
// (ED) and code points above U+10FFFF (F4); C0, C1 and F5 to FF lead nothing.
struct Lead {
    unsigned char first, last;
    int continuations;
    unsigned char secondLow, secondHigh;
};

// The ranges are disjoint, so at most one of them matches a byte. Example: lead E0 needs A0 to BF
// next, because E0 followed by 80 to 9F would encode a value below 0x800.
constexpr Lead kLeads[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF}, {0xED, 0xED, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF}, {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

const Lead* LeadOf(unsigned char byte) {
    for (const Lead& lead : kLeads) {
        if (byte >= lead.first && byte <= lead.last)
            return &lead;
    }
    return nullptr;
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

struct Utf16Sequence {
    char32_t codePoint;
    size_t length; // units taken
    bool wellFormed;
};

// The input must not be empty. A high surrogate followed by a low one combines: D83D DE00 gives
// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate of either kind takes one unit and
// yields U+FFFD.
Utf16Sequence NextUtf16(std::u16string_view units) {
    const char32_t first = units[0];
    if (!IsSurrogate(first))
        return {first, 1, true};
    if (IsHighSurrogate(first) && units.size() > 1 && IsLowSurrogate(units[1]))
        return {0x10000 + ((first - 0xD800) << 10) + (units[1] - 0xDC00), 2, true};
    return {kReplacementCharacter, 1, false};
}

// The characters of the bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves unassigned
// stand for the control characters of their own value, as Windows reads them.
constexpr std::array<char32_t, 32> kCp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80 to 0x9F map to the code point of the same value.
char32_t Cp1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

// Searches the table for characters that have a byte in 0x80 to 0x9F; any other character without
// a byte becomes '?'.
char Cp1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t k = 0; k < kCp1252High.size(); ++k) {
        if (kCp1252High[k] == c)
            return static_cast<char>(0x80 + k);
    }
    return '?';
}

} // namespace

// The input must not be empty. The lead byte keeps its low bits under the mask 0x7F >>
// (continuations + 1): 0x1F for two bytes, 0x0F for three, 0x07 for four. Only the first
// continuation byte is held to the lead's narrowed range; later ones take 80 to BF. Example: C3 A9
// gives (0xC3 & 0x1F) = 3, then (3 << 6) | 0x29 = 0xE9.
Utf8Sequence NextUtf8(std::string_view bytes) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (byte(0) < 0x80)
        return {byte(0), 1, true};
    const Lead* lead = LeadOf(byte(0));
    if (!lead)
        return {kReplacementCharacter, 1, false};
    char32_t codePoint = byte(0) & (0x7F >> (lead->continuations + 1));
    unsigned char low = lead->secondLow, high = lead->secondHigh;
    size_t length = 1;
    for (int k = 0; k < lead->continuations; ++k, ++length) {
        // On a missing or out-of-range byte, length counts only the bytes already accepted, so the
        // bad byte is read again as the start of the next sequence. Example: for E2 41 the length
        // is 1, and 41 is then decoded as 'A'.
        if (length == bytes.size() || byte(length) < low || byte(length) > high)
            return {kReplacementCharacter, length, false};
        codePoint = (codePoint << 6) | (byte(length) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {codePoint, length, true};
}

bool IsWellFormedUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const Utf8Sequence sequence = NextUtf8(bytes);
        if (!sequence.wellFormed)
            return false;
        bytes.remove_prefix(sequence.length);
    }
    return true;
}

// Each malformed sequence becomes one U+FFFD, so decoding never fails. Reserving by byte count is
// an upper bound, because each code point takes at least one byte.
std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Sequence sequence = NextUtf8(utf8);
        out += sequence.codePoint;
        utf8.remove_prefix(sequence.length);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (IsSurrogate(c) || c > 0x10FFFF)
        c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    // Example: U+20AC takes two continuations, so the lead is E0 | (0x20AC >> 12) = E2, followed
    // by 82 and AC.
    const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static constexpr unsigned char kLeadBits[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(kLeadBits[continuations] | (c >> (6 * continuations)));
    for (int k = continuations - 1; k >= 0; --k)
        out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints)
        AppendUtf8(out, c);
    return out;
}

// Malformed UTF-8 first becomes U+FFFD through DecodeUtf8, and code points above 0xFFFF split into
// a pair. Example: 0x1F600 - 0x10000 = 0xF600 gives D800 + 0x3D = D83D, then DC00 + 0x200 = DE00.
std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    while (!utf16.empty()) {
        const Utf16Sequence sequence = NextUtf16(utf16);
        AppendUtf8(out, sequence.codePoint);
        utf16.remove_prefix(sequence.length);
    }
    return out;
}

bool IsWellFormedUtf16(std::u16string_view utf16) {
    while (!utf16.empty()) {
        const Utf16Sequence sequence = NextUtf16(utf16);
        if (!sequence.wellFormed)
            return false;
        utf16.remove_prefix(sequence.length);
    }
    return true;
}

std::string Utf16LeBytes(std::u16string_view utf16) {
    std::string out;
    out.reserve(2 * utf16.size());
    // The low byte goes first in each unit.
    for (char16_t unit : utf16) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

// An odd byte count gives no result. Units are read as they come, without checking surrogate
// pairing.
std::optional<std::u16string> Utf16FromLeBytes(std::string_view bytes) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2)
        out +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return out;
}

// Characters with no Windows-1252 byte, including the U+FFFD that bad input decodes to, become
// '?'.
std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : DecodeUtf8(utf8))
        out += Cp1252Byte(c);
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // The extra eighth allows for bytes from 0x80 up, which take two or three UTF-8 bytes each.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char byte : bytes)
        AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(byte)));
    return out;
}

// Well-formed UTF-8 is kept as it is; anything else is read as Windows-1252, where each byte maps
// to a character.
std::string Utf8OrCp1252(std::string_view bytes) {
    return IsWellFormedUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

} // namespace olv::text
