#pragma once
// The shell: what a double click or the Run box does with a file or a program's name.
#include "platform/status.h"

#include <optional>
#include <string>

namespace olv::platform::win32 {

// Opens `file` (a program, a document, a tool's name) with `parameters` in `workingFolder`;
// `show` is the window's SW_ state. Nobody waits for the program; with `process`, the started
// process's handle is put there (null when the shell handed the file to a running program),
// for the caller to read its end and close.
Status ShellStart(const std::string& file, const std::string& parameters, const std::string& workingFolder, int show,
                  void** process = nullptr);

// The path of a special folder by its CSIDL number (16 desktop, 9 Send To, 37 system);
// nothing when the system has none.
std::optional<std::string> SpecialFolder(int csidl);

} // namespace olv::platform::win32
