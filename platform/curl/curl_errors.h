#pragma once
#include "platform/status.h"

#include <curl/curl.h>

namespace olv::platform::curl {

// The failure a libcurl result stands for: its kind (no connection, or the server's refusal)
// and libcurl's words, those of the error buffer when it holds any.
Status CurlStatus(CURLcode code, const char* errorBuffer = nullptr);

} // namespace olv::platform::curl
