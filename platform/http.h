#pragma once
#include "platform/network_wait.h"
#include "platform/status.h"

#include <string>

namespace olv::platform {

class Http {
public:
    virtual ~Http() = default;
    // GET: the body. Fails on no connection or no answer within `wait` (kind Network), an
    // error status (Protocol), or when the wait's idle work says to stop (Interrupted).
    virtual Result<std::string> Get(const std::string& url, const NetworkWait& wait) = 0;
};

} // namespace olv::platform
