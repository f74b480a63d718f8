/*
 * Masks in two passes: the known secrets first through text::Secrets, then every value after an
 * '=' whose key holds SENHA, PASS or PWD once upper-cased.
 */
#include "checks/password_mask.h"

#include "text/names.h"
#include "text/outside.h"

#include <array>

namespace olv::checks {
namespace {

constexpr std::array<std::string_view, 3> kPasswordWords = {"SENHA", "PASS", "PWD"};

bool EndsValue(char c) {
    return c == '\n' || c == '\r' || c == ';' || c == '|';
}

bool EndsKey(char c) {
    return EndsValue(c) || c == ' ' || c == '\t' || c == '{' || c == '[' || c == '"' || c == '\'' || c == ',';
}

bool NamesPassword(std::string_view key) {
    const std::string upper = text::UpperAscii(key);
    for (const auto word : kPasswordWords) {
        if (upper.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// The key before an "=" at the end of `out`: blanks before the sign skipped.
std::string_view KeyBefore(std::string_view out) {
    // The key is read back from the output already written, skipping blanks before '=':
    // "SENHA_NOTAS " gives "SENHA_NOTAS".
    size_t end = out.size();
    while (end > 0 && (out[end - 1] == ' ' || out[end - 1] == '\t'))
        --end;
    size_t start = end;
    while (start > 0 && !EndsKey(out[start - 1]))
        --start;
    return out.substr(start, end - start);
}

// Every value after a key that names a password, replaced by the mask.
std::string MaskPasswordValues(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=' || !NamesPassword(KeyBefore(out))) {
            out.push_back(c);
            continue;
        }
        out.push_back(c);
        size_t end = i + 1;
        while (end < text.size() && !EndsValue(text[end]))
            ++end;
        // An empty value, as in "senha_notas=" before a newline, stays empty rather than becoming
        // the mask.
        if (end > i + 1)
            out += text::kSecretMask;
        // i moves to the value's last character, so the next pass copies the ';', '|' or line end;
        // an '=' inside the value, as in Pa=ss, goes with it.
        i = end - 1;
    }
    return out;
}

} // namespace

std::string MaskPasswords(std::string_view text, const std::vector<std::string>& secrets) {
    text::Secrets known;
    for (const auto& secret : secrets)
        known.Add(secret);
    return MaskPasswordValues(known.Masked(text));
}

} // namespace olv::checks
