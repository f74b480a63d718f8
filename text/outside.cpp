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

// Each occurrence of a secret replaced by the mask, in one pass from the left.
std::string MaskedOnce(const std::vector<std::string>& secrets, std::string_view text) {
    std::string masked;
    masked.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const auto found = std::find_if(secrets.begin(), secrets.end(),
                                        [&](const std::string& secret) { return text.substr(at).starts_with(secret); });
        if (found != secrets.end()) {
            masked += kSecretMask;
            at += found->size();
        } else {
            masked += text[at++];
        }
    }
    return masked;
}

bool Shows(const std::vector<std::string>& secrets, std::string_view text) {
    return std::any_of(secrets.begin(), secrets.end(), [&](const std::string& secret) {
        return secret.find_first_not_of(kSecretMask[0]) != std::string::npos && text.find(secret) != text.npos;
    });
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

bool HasLineBreakers(std::string_view outside) {
    return SingleLine(outside) != outside;
}

void Secrets::Add(std::string secret) {
    if (secret.empty() || std::find(secrets_.begin(), secrets_.end(), secret) != secrets_.end())
        return;
    secrets_.push_back(std::move(secret));
    std::stable_sort(secrets_.begin(), secrets_.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string Secrets::Masked(std::string_view text) const {
    std::string masked = MaskedOnce(secrets_, text);
    // A secret that starts or ends like the mask is made again by a mask and the text beside it
    // ("**ab" in "**abab" gives "****ab"): masked until none shows. Each pass takes away a
    // character that is not the mask's, so it ends; a secret of the mask's character alone
    // shows as much as any mask does.
    while (Shows(secrets_, masked))
        masked = MaskedOnce(secrets_, masked);
    return masked;
}

} // namespace olv::text
