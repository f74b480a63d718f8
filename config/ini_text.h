#pragma once
// Setting one key in the text of an ini file the way the Windows profile-string write does:
// sections and keys are found as names are (text/names.h: letter case does not matter, for
// accented letters too), text after a section's "]" does not matter, and every line but the
// one set stays byte for byte as it was.
#include <string>
#include <string_view>

namespace olv::config {

// The text with `key` of `section` set to `value`. A found key's line becomes key=value in its
// place, keeping its own line end; a missing key is added after the last non-empty line of its
// section; a missing section is added at the end, after an empty line. Added lines end in
// `lineEnd`. Text, section, key and value are UTF-8.
std::string SetIniKey(std::string_view text, std::string_view section, std::string_view key, std::string_view value,
                      std::string_view lineEnd);

// The line end the file already uses: CR LF, or LF when it has LF alone; CR LF for a new file.
std::string_view LineEndOf(std::string_view text);

} // namespace olv::config
