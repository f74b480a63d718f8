#pragma once
// The program's text is UTF-8; Windows' wide functions take UTF-16.
#include "text/encoding.h"

#include <string>
#include <string_view>

namespace olv::platform::win32 {

inline std::wstring Wide(std::string_view utf8) {
    const std::u16string utf16 = text::Utf8ToUtf16(utf8);
    return std::wstring(utf16.begin(), utf16.end());
}

inline std::string Narrow(std::wstring_view wide) {
    return text::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

} // namespace olv::platform::win32
