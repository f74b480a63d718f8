#pragma once
#include "platform/status.h"

#include <cstdint>
#include <string>

namespace olv::platform::win32 {

// The failure a WinINet error code stands for, in the program's words. Where the server
// answered (an extended error), its last reply is the message. `server` ("host, porta 21")
// is named when the server could not be reached.
Status InternetStatus(std::uint32_t code, const std::string& server);
// The server's last reply on this thread, control characters and line breaks made blanks.
std::string LastServerReply();

} // namespace olv::platform::win32
