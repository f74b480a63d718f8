#include "dataaccess/outside_text.h"

#include "app/text_encoding.h"

namespace olv::dataaccess {

std::string OneLine(const std::string& outside) {
    std::u32string text = app::DecodeUtf8(outside);
    for (char32_t& c : text) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            c = U' ';
    }
    return app::EncodeUtf8(text);
}

size_t CharacterCount(const std::string& utf8) {
    return app::DecodeUtf8(utf8).size();
}

} // namespace olv::dataaccess
