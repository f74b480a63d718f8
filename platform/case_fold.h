#pragma once
// Upper case of ASCII and the accented Latin letters (U+00E0..U+00FE), the letters that
// Portuguese file names and log keywords hold; used wherever names compare without case.
namespace olv {

constexpr char32_t FoldCase(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    return c;
}

} // namespace olv
