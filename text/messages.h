#pragma once
// Messages of the operating system that the program writes itself, in Windows' words.

namespace olv::text {

// A path on no known drive, a folder that does not exist, a program that cannot be found.
inline constexpr char kPathNotFound[] = "O sistema não pode encontrar o caminho especificado.";

} // namespace olv::text
