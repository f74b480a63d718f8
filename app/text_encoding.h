#pragma once
// Conversions between the UTF-8 the program holds and the Windows-1252 bytes of the files
// that the ERP's programs read, plus the character-level helpers the log needs.
#include "platform/case_fold.h"

#include <string>

namespace olv::app {

// Characters that Windows-1252 cannot hold become "?", as Windows' own conversion does.
std::string Utf8ToCp1252(const std::string& utf8);
// Bytes that are not valid UTF-8 are taken as Windows-1252 (text written by older tools).
std::string Cp1252ToUtf8(const std::string& bytes);
bool IsValidUtf8(const std::string& bytes);

// UTF-8 of code points.
std::string EncodeUtf8(const std::u32string& text);
// Code points of a UTF-8 text.
std::u32string DecodeUtf8(const std::string& utf8);

} // namespace olv::app
