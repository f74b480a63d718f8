#pragma once
#include "platform/status.h"

#include <string>

namespace olv::platform {

class Http {
public:
    virtual ~Http() = default;
    // GET: the body. Fails on no connection (kind Network) or an error status (Protocol).
    virtual Result<std::string> Get(const std::string& url) = 0;
};

} // namespace olv::platform
