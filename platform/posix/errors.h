#pragma once
#include <string>

namespace olv::platform::posix {

// The message a technician reads for an errno value, worded as Windows words it.
std::string ErrorText(int error);

} // namespace olv::platform::posix
