#pragma once
#include "platform/status.h"

#include <curl/curl.h>

#include <string>

namespace olv::platform::curl {

// The failure a libcurl result stands for: its kind (no connection, or the server's refusal)
// and the program's own words for it. `server` ("127.0.0.1, porta 21") names where a
// connection could not be made.
Status CurlStatus(CURLcode code, const std::string& server = {});

} // namespace olv::platform::curl
