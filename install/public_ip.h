#pragma once
#include "platform/http.h"

#include <string>

namespace olv::install {

// The digits and full stops of the public address page, or "ERRO" when it cannot be read.
std::string GetPublicIP(platform::Http& http, const std::string& url);

} // namespace olv::install
