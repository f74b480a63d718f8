#pragma once
#include "platform/status.h"

#include <string>

namespace olv::platform::posix {

// The message a technician reads for an errno value, worded as Windows words it.
std::string ErrorText(int error);
// What kind of failure an errno value is.
ErrorKind ErrorKindOf(int error);
// The failure an errno value stands for: its kind and its message.
Status ErrnoStatus(int error);

} // namespace olv::platform::posix
