#include "text/outside.h"

#include "text/encoding.h"

#include <algorithm>

namespace olv::text {
namespace {

// Characters that end a line or steer a terminal: C0 and C1 controls, DEL, and the Unicode
// line and paragraph separators.
bool BreaksLine(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

std::string SingleLine(std::string_view outside, char replacement) {
    std::string line;
    line.reserve(outside.size());
    while (!outside.empty()) {
        const Utf8Sequence sequence = NextUtf8(outside);
        if (sequence.wellFormed && BreaksLine(sequence.codePoint))
            line += replacement;
        else
            line.append(outside.substr(0, sequence.length));
        outside.remove_prefix(sequence.length);
    }
    return line;
}

void Secrets::Add(std::string secret) {
    if (secret.empty() || std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end())
        return;
    secrets_.push_back(std::move(secret));
    std::stable_sort(secrets_.begin(), secrets_.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string Secrets::Masked(std::string_view text) const {
    if (secrets_.empty())
        return std::string(text);
    std::string masked;
    masked.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const auto found = std::find_if(secrets_.begin(), secrets_.end(),
                                        [&](const std::string& secret) { return text.substr(at).starts_with(secret); });
        if (found != secrets_.end()) {
            masked += kSecretMask;
            at += found->size();
        } else {
            masked += text[at++];
        }
    }
    return masked;
}

} // namespace olv::text
