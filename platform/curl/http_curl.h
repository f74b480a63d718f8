#pragma once
#include "platform/http.h"

namespace olv::platform::curl {

class CurlHttp : public Http {
public:
    Result<std::string> Get(const std::string& url, const NetworkWait& wait) override;
};

} // namespace olv::platform::curl
