#include "text/names.h"

#include "text/encoding.h"

#include <algorithm>

namespace olv::text {
namespace {

// Latin Extended-A holds its letters in pairs: capital then small in most runs, small after
// capital shifted by one in the two runs that start on an odd code point.
char32_t LatinExtendedAUpper(char32_t c) {
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~char32_t{1};
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return c % 2 == 0 ? c - 1 : c;
    return c;
}

// A byte of an ill-formed part of a name, as a key no decoded character can take.
constexpr char32_t kRawByteKey = 0xDC00;

// The keys of a name one by one: folded characters, and the bytes of what is not UTF-8.
class NameKeys {
public:
    explicit NameKeys(std::string_view name) : rest_(name) {}
    bool Done() const { return rest_.empty(); }
    char32_t Next() {
        if (rawBytes_ == 0) {
            const Utf8Sequence sequence = NextUtf8(rest_);
            if (sequence.wellFormed) {
                rest_.remove_prefix(sequence.length);
                return FoldCase(sequence.codePoint);
            }
            rawBytes_ = sequence.length;
        }
        --rawBytes_;
        const char32_t key = kRawByteKey + static_cast<unsigned char>(rest_.front());
        rest_.remove_prefix(1);
        return key;
    }

private:
    std::string_view rest_;
    size_t rawBytes_ = 0;
};

// The capital Latin-1 letters À to Ý without their accents; the others (Æ, Ð, ×, Ø, Þ) stay.
constexpr char32_t kLatin1Base[] = U"AAAAAA\u00C6CEEEEIIII\u00D0NOOOOO\u00D7\u00D8UUUUY";

// A folded letter without its accent.
char32_t WithoutAccent(char32_t capital) {
    if (capital >= 0xC0 && capital <= 0xDD)
        return kLatin1Base[capital - 0xC0];
    if (capital == 0x178) // Ÿ
        return 'Y';
    return capital;
}

} // namespace

char32_t FoldCase(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à to þ, but not the division sign
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    return LatinExtendedAUpper(c);
}

std::u32string FoldedText(std::string_view text) {
    std::u32string folded = DecodeUtf8(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

std::u32string FoldedName(std::string_view name) {
    std::u32string key;
    key.reserve(name.size());
    for (NameKeys keys(name); !keys.Done();)
        key += keys.Next();
    return key;
}

bool SameName(std::string_view a, std::string_view b) {
    NameKeys x(a), y(b);
    while (!x.Done() && !y.Done()) {
        if (x.Next() != y.Next())
            return false;
    }
    return x.Done() && y.Done();
}

bool SameWords(std::string_view a, std::string_view b) {
    const std::u32string x = FoldedText(a), y = FoldedText(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](char32_t p, char32_t q) { return WithoutAccent(p) == WithoutAccent(q); });
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
    return upper;
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace olv::text
