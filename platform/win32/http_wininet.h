#pragma once
// HTTP GET through WinINet, from the network and never from the cache.
#include "platform/http.h"
#include "platform/win32/internet_call.h"

namespace olv::platform::win32 {

class WinInetHttp : public Http {
public:
    Result<std::string> Get(const std::string& url, const NetworkWait& wait) override;
};

} // namespace olv::platform::win32
