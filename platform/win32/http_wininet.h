#pragma once
// HTTP GET through WinINet, from the network and never from the cache.
#include "platform/http.h"
#include "platform/win32/internet_call.h"

namespace olv::platform::win32 {

class WinInetHttp : public Http {
public:
    explicit WinInetHttp(InternetBounds bounds = {}) : bounds_(std::move(bounds)) {}
    Result<std::string> Get(const std::string& url) override;

private:
    InternetBounds bounds_;
};

} // namespace olv::platform::win32
