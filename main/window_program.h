#pragma once
// The window's program, installed beside the program the technician starts.
#include <string>

namespace olv {

inline constexpr const char* kWindowProgram = "instalador-janela";

// Replaces this process by the window's program beside `program`, with the same arguments;
// returns only when that fails, with the program's status for it after saying why.
int OpenWindowProgram(const std::string& program, char** argv);

} // namespace olv
