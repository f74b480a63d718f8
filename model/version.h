#pragma once
// The program's version, as the window's caption and the command line show it.
namespace olv::model {

inline constexpr char kProgramVersion[] = "7-3-24";

} // namespace olv::model
