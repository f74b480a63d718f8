#pragma once
// Entry names as zip archives store them: flagged UTF-8, unflagged text that is plain ASCII
// or valid UTF-8 (kept as it is), or code page 437 (converted to UTF-8).
#include "platform/zip.h"

#include <optional>
#include <string>

namespace olv::platform::zlib {

struct ZipName {
    std::string stored;
    std::string name;
    ZipNameEncoding encoding = ZipNameEncoding::Utf8;
};

// `raw` is the name field; `utf8Flag` the general-purpose flag 11; `unicodePath` the data of
// a Unicode path extra field (0x7075), when the entry has one. Nothing when the entry is
// flagged UTF-8 but its name is not.
std::optional<ZipName> DecodeName(std::string raw, bool utf8Flag, const std::optional<std::string>& unicodePath);

// Code page 437 bytes as UTF-8, the 32 control bytes and 0x7F as their graphic characters.
std::string Cp437ToUtf8(const std::string& bytes);

} // namespace olv::platform::zlib
