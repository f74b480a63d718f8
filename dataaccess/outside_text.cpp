#include "dataaccess/outside_text.h"

#include "text/encoding.h"
#include "text/outside.h"

namespace olv::dataaccess {

std::string OneLine(const std::string& outside) {
    // A driver or an older tool may hand over Windows-1252 bytes. The values often go back into
    // an edit, where a blank reads better than a mark.
    return text::SingleLine(text::Utf8OrCp1252(outside), ' ');
}

size_t CharacterCount(const std::string& utf8) {
    return text::DecodeUtf8(utf8).size();
}

} // namespace olv::dataaccess
