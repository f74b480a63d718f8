#pragma once
// SIGINT, SIGTERM and SIGHUP, noted by a handler instead of ending the program; SIGPIPE is
// ignored.
#include "platform/system_info.h"

#include <optional>

namespace olv::platform::posix {

void CatchStopSignals();
// The first of those signals that came since CatchStopSignals, if any.
std::optional<StopRequest> CaughtStopSignal();

} // namespace olv::platform::posix
