#pragma once
// Names as Windows compares them: file and folder names, ini sections and keys, button
// captions. Letter case does not matter, for accented letters as for ASCII ones.
#include <string>
#include <string_view>

namespace olv::text {

// The upper case of ASCII, Latin-1 and Latin Extended-A letters (ÿ becomes Ÿ); other
// characters, the dotted and the dotless i among them, are their own.
char32_t FoldCase(char32_t c);

// The code points of a text with their case folded, at the positions DecodeUtf8 gives:
// for finding words in text.
std::u32string FoldedText(std::string_view text);

// The key under which a name is found: two names have the same key exactly when SameName
// holds. Bytes that are not UTF-8 are kept apart as themselves, so that two different
// undecodable names never become one name.
std::u32string FoldedName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

// Words as a person types them on a command line: letter case and the accents of Latin letters
// do not matter ("estacao" is "Estação"), everything else does.
bool SameWords(std::string_view a, std::string_view b);

// Upper case of the ASCII letters only, as the process list and the drive and share names
// of the settings are compared.
std::string UpperAscii(std::string_view text);

// Without the blanks (spaces and tabs) at either end.
std::string_view Trim(std::string_view text);

} // namespace olv::text
