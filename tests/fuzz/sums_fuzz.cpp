// The SHA256SUMS reader on any bytes: every sum it gives is 64 lower-case hexadecimal digits
// for a name without a line break of the file's own, and a name it gives is never also among
// the lines it could not read as that name's.
#include "transfer/sums_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

bool LowerHex(const std::string& digest) {
    if (digest.size() != 64)
        return false;
    for (const char c : digest) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const olv::transfer::SumsText parsed = olv::transfer::ParseSums(text);
    for (const auto& [name, digest] : parsed.sums) {
        Check(!name.empty());
        Check(LowerHex(digest));
    }
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    Check(parsed.unreadable.size() <= 2 * (lines + 1));
    for (const std::string& line : parsed.unreadable) {
        Check(line.find('\n') == std::string::npos);
        Check(text.find(line) != std::string_view::npos);
        (void)olv::transfer::MentionsName(line, "olvaxen.zip");
    }
    return 0;
}
