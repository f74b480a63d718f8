#pragma once
#include "platform/http.h"

namespace olv::platform::curl {

class CurlHttp : public Http {
public:
    Status Get(const std::string& url, std::string& body) override;
};

} // namespace olv::platform::curl
