#pragma once
// Quotes a text for a POSIX shell command line, as the test helpers start their servers.
#include <string>

namespace olv::test {

inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace olv::test
