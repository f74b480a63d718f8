#pragma once
// What a drive connection's answer means to the technician.
#include <string>

namespace olv::tools {

// "*** Err=" + the code + the words of the network error table; empty for success and for a
// code the table does not hold.
std::string NetworkErrorText(int code);

} // namespace olv::tools
