#pragma once
// Ctrl+C, Ctrl+Break and the console's closing, noted by a handler instead of ending the program.
#include "platform/system_info.h"

#include <optional>

namespace olv::platform::win32 {

void CatchConsoleStops();
// The first request that came since CatchConsoleStops, if any.
std::optional<StopRequest> CaughtConsoleStop();

} // namespace olv::platform::win32
