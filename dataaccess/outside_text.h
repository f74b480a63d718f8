#pragma once
// Text from outside the program (registry values, driver messages, database values, paths
// typed into the window) made fit for one log line.
#include <string>

namespace olv::dataaccess {

// UTF-8 as it is, other bytes taken as Windows-1252; every control character becomes a blank.
std::string OneLine(const std::string& outside);

// How many characters (not bytes) a UTF-8 text holds.
size_t CharacterCount(const std::string& utf8);

} // namespace olv::dataaccess
