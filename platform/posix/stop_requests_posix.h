#pragma once
// SIGINT and SIGTERM, noted by a handler instead of ending the program.
#include "platform/system_info.h"

#include <optional>

namespace olv::platform::posix {

void CatchStopSignals();
// The first of the two signals that came since CatchStopSignals, if any.
std::optional<StopRequest> CaughtStopSignal();

} // namespace olv::platform::posix
