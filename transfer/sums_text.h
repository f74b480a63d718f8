#pragma once
// Reading a SHA256SUMS file: every line form that `sha256sum -c` checks ("<hex>  name",
// "<hex> *name", "<hex> name", "SHA256 (name) = <hex>", a leading backslash for names with
// escapes, leading blanks, CR LF line ends), upper-case digits, and a byte-order mark at the start.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace olv::transfer {

struct SumsText {
    // File name -> 64 lower-case hexadecimal digits.
    std::map<std::string, std::string> sums;
    // Lines that are neither blank, nor comments, nor readable sums (a name given two
    // different sums included), as they stand in the file.
    std::vector<std::string> unreadable;
};

SumsText ParseSums(std::string_view text);

// Whether an unreadable line speaks of file `name`: the name stands in it on its own, not as
// part of a longer name.
bool MentionsName(std::string_view line, std::string_view name);

} // namespace olv::transfer
