#pragma once
#include "platform/http.h"

namespace olv::platform::curl {

class CurlHttp : public Http {
public:
    Result<std::string> Get(const std::string& url, const NetworkWait& wait) override;
    Result<std::string> GetShort(const std::string& url, const NetworkWait& wait, std::size_t largest) override;

private:
    Result<std::string> Fetch(const std::string& url, const NetworkWait& wait, std::size_t largest);
};

} // namespace olv::platform::curl
