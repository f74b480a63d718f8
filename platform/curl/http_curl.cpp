#include "platform/curl/http_curl.h"

#include "platform/curl/curl_errors.h"

#include <memory>

namespace olv::platform::curl {
namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

Result<std::string> CurlHttp::Get(const std::string& url) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle)
        return Status::Error("curl_easy_init");
    char error[CURL_ERROR_SIZE] = {};
    std::string received;
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &received);
    const CURLcode result = curl_easy_perform(handle.get());
    if (result != CURLE_OK)
        return CurlStatus(result, error);
    return received;
}

} // namespace olv::platform::curl
