#pragma once
// Setting one key in the text of an ini file the way the Windows profile-string write does:
// sections and keys are found without regard to letter case, text after a section's "]" does
// not matter, and every line but the one set stays byte for byte as it was.
#include <string>
#include <string_view>

namespace olv::config {

// The text with `key` of `section` set to `value`. A found key's line becomes key=value in its
// place, keeping its own line end; a missing key is added after the last non-empty line of its
// section; a missing section is added at the end, after an empty line. Added lines end in
// `lineEnd`. Section, key and value are in the text's own encoding.
std::string SetIniKey(std::string_view text, std::string_view section, std::string_view key, std::string_view value,
                      std::string_view lineEnd);

// Names of sections, keys and settings compare without regard to the case of ASCII letters.
bool SameName(std::string_view a, std::string_view b);

// The line end the file already uses: CR LF, or LF when it has LF alone; CR LF for a new file.
std::string_view LineEndOf(std::string_view text);

} // namespace olv::config
