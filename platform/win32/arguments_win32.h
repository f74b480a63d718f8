#pragma once
// The program's own command line, read wide so that no letter is lost to the ANSI code page.
#include <string>
#include <vector>

namespace olv::platform::win32 {

// The command line as UTF-8 text, the program's name first, split by the shell's rules for quotes
// and backslashes.
std::vector<std::string> CommandLineArguments();

} // namespace olv::platform::win32
