#pragma once
#include "platform/status.h"

#include <string>

namespace olv::platform {

class Http {
public:
    virtual ~Http() = default;
    // GET; fails on no connection or an error status. The body goes to `body`.
    virtual Status Get(const std::string& url, std::string& body) = 0;
};

} // namespace olv::platform
