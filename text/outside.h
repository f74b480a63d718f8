#pragma once
// Text that comes from outside the program (server replies, library messages, names in
// archives, process names) on its way into a log line, a message box or a file.
#include <string>
#include <string_view>
#include <vector>

namespace olv::text {

// The text with every control character (C0, DEL, C1) and every Unicode line or paragraph
// separator replaced by `replacement`, so that it stays on the one line it is placed in.
std::string SingleLine(std::string_view outside, char replacement = '?');
// Whether the text holds a character SingleLine would replace.
bool HasLineBreakers(std::string_view outside);

// Secrets (passwords) that must not be shown, saved or sent: each occurrence is replaced by a
// mask of fixed length, which tells neither the secret nor its length.
class Secrets {
public:
    // An empty secret is ignored.
    void Add(std::string secret);
    std::string Masked(std::string_view text) const;
    bool Empty() const { return secrets_.empty(); }

private:
    std::vector<std::string> secrets_; // longest first, so that a secret holding another is masked whole
};

inline constexpr char kSecretMask[] = "****";

} // namespace olv::text
