#pragma once
#include "platform/status.h"

#include <cstdint>
#include <string>

namespace olv::platform::win32 {

// The message a technician reads for a Windows error code: the Portuguese words of the
// common ones, the system's own text for the rest.
std::string ErrorText(std::uint32_t code);
ErrorKind ErrorKindOf(std::uint32_t code);
// The failure a Windows error code stands for.
Status ErrorStatus(std::uint32_t code);
// The failure of the call that just failed on this thread.
Status LastErrorStatus();

} // namespace olv::platform::win32
