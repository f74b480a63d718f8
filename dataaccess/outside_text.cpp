#include "dataaccess/outside_text.h"

#include "text/encoding.h"
#include "text/outside.h"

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
    // A driver or an older tool may hand over Windows-1252 bytes. The values often go back into
    // an edit, where a blank reads better than a mark.
    return text::SingleLine(WellFormedUtf8(outside) ? outside : text::Cp1252ToUtf8(outside), ' ');
}

size_t CharacterCount(const std::string& utf8) {
    return text::DecodeUtf8(utf8).size();
}

} // namespace olv::dataaccess
