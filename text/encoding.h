#pragma once
// The program holds text as UTF-8; files and links also need UTF-16 and Windows-1252.
//
// One decoder reads every UTF-8 text. What is not well-formed UTF-8 (a stray continuation
// byte, a byte that never starts a sequence, an overlong form, an encoded surrogate, a code
// point above U+10FFFF, a sequence cut short) becomes U+FFFD, one for each maximal ill-formed
// subpart: the lead byte and those of its continuation bytes that could still have made a
// sequence. A lone UTF-16 surrogate becomes U+FFFD too.
#include <optional>
#include <string>
#include <string_view>

namespace olv::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Sequence {
    char32_t codePoint; // kReplacementCharacter for an ill-formed one
    size_t length;      // bytes taken, at least one
    bool wellFormed;
};

// The sequence at the start of `bytes`, which must not be empty.
Utf8Sequence NextUtf8(std::string_view bytes);

std::u32string DecodeUtf8(std::string_view utf8);
// Whether every byte belongs to a well-formed UTF-8 sequence.
bool IsWellFormedUtf8(std::string_view bytes);
// Surrogates and values above U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Whether every surrogate stands in a pair.
bool IsWellFormedUtf16(std::u16string_view utf16);
// Little-endian bytes, as Windows files and shell links hold them; nothing for an odd count.
std::string Utf16LeBytes(std::u16string_view utf16);
std::optional<std::u16string> Utf16FromLeBytes(std::string_view bytes);

// Every byte of Windows-1252 has a character, and each comes back as the same byte; a
// character without a byte (U+FFFD included) is written "?", as Windows' own conversion does.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);
// Text from outside (a server, a driver): UTF-8 as it is, anything else read as Windows-1252.
std::string Utf8OrCp1252(std::string_view bytes);

} // namespace olv::text
