#include "dataaccess/outside_text.h"

#include "text/encoding.h"

namespace olv::dataaccess {
namespace {

bool WellFormedUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const text::Utf8Sequence sequence = text::NextUtf8(bytes);
        if (!sequence.wellFormed)
            return false;
        bytes.remove_prefix(sequence.length);
    }
    return true;
}

} // namespace

std::string OneLine(const std::string& outside) {
    // A driver or an older tool may hand over Windows-1252 bytes.
    std::u32string characters = text::DecodeUtf8(WellFormedUtf8(outside) ? outside : text::Cp1252ToUtf8(outside));
    for (char32_t& c : characters) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            c = U' ';
    }
    return text::EncodeUtf8(characters);
}

size_t CharacterCount(const std::string& utf8) {
    return text::DecodeUtf8(utf8).size();
}

} // namespace olv::dataaccess
