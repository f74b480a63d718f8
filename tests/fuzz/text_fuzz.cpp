// The text module on any bytes: the encodings give back what they promise, names compare as
// their keys do, outside text stays on one line and secrets do not show.
#include "text/encoding.h"
#include "text/names.h"
#include "text/outside.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

bool OnOneLine(const std::string& text) {
    for (char32_t c : olv::text::DecodeUtf8(text)) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace olv::text;
    FuzzedDataProvider input(data, size);
    const std::string a = input.ConsumeRandomLengthString(128);
    const std::string secret = input.ConsumeRandomLengthString(16);
    const std::string b = input.ConsumeRemainingBytesAsString();

    // Every Windows-1252 byte has a character and comes back as itself.
    Check(Utf8ToCp1252(Cp1252ToUtf8(b)) == b);
    // Decoding and encoding again gives well-formed UTF-8 that decodes to the same text.
    const std::u32string decoded = DecodeUtf8(b);
    const std::string utf8 = EncodeUtf8(decoded);
    Check(DecodeUtf8(utf8) == decoded);
    Check(Utf16ToUtf8(Utf8ToUtf16(utf8)) == utf8);
    const auto units = Utf16FromLeBytes(Utf16LeBytes(Utf8ToUtf16(b)));
    Check(units.has_value() && IsWellFormedUtf16(*units));
    // Two names are one exactly when their keys are.
    Check(SameName(a, b) == (FoldedName(a) == FoldedName(b)));
    Check(SameName(b, UpperAscii(b)));

    Check(OnOneLine(SingleLine(b)));
    Secrets secrets;
    secrets.Add(secret);
    const std::string masked = secrets.Masked(b);
    // A secret made of the mask's own characters could rebuild itself from masks.
    if (!secret.empty() && secret.find_first_not_of('*') != std::string::npos)
        Check(masked.find(secret) == std::string::npos);
    return 0;
}
