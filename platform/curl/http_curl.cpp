#include "platform/curl/http_curl.h"

#include "platform/curl/curl_driver.h"
#include "platform/curl/curl_errors.h"
#include "platform/curl/curl_library.h"

#include <memory>

namespace olv::platform::curl {
namespace {

struct Reception {
    std::string body;
    CurlDriver& driver;
    std::size_t largest;
    bool tooLong = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    auto& reception = *static_cast<Reception*>(target);
    reception.driver.Touch();
    if (size * count > reception.largest - reception.body.size()) {
        reception.tooLong = true;
        return 0;
    }
    reception.body.append(data, size * count);
    return size * count;
}

size_t NoteHeader(char*, size_t size, size_t count, void* driver) {
    static_cast<CurlDriver*>(driver)->Touch();
    return size * count;
}

} // namespace

Result<std::string> CurlHttp::Get(const std::string& url, const NetworkWait& wait) {
    return Fetch(url, wait, std::string().max_size());
}

Result<std::string> CurlHttp::GetShort(const std::string& url, const NetworkWait& wait, std::size_t largest) {
    return Fetch(url, wait, largest);
}

Result<std::string> CurlHttp::Fetch(const std::string& url, const NetworkWait& wait, std::size_t largest) {
    EasyHandle handle(Curl().easy_init());
    if (!handle)
        return CurlStatus(CURLE_FAILED_INIT);
    CurlDriver driver(wait);
    Reception reception{{}, driver, largest};
    CURL* h = handle.get();
    Curl().easy_setopt(h, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    Curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    driver.Bound(h);
    Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
    Curl().easy_setopt(h, CURLOPT_WRITEDATA, &reception);
    Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, NoteHeader);
    Curl().easy_setopt(h, CURLOPT_HEADERDATA, &driver);
    const Outcome outcome = driver.Perform(h);
    switch (outcome.ending) {
    case Ending::Stopped:
        return CurlStatus(CURLE_ABORTED_BY_CALLBACK);
    case Ending::Stalled:
    case Ending::Slow:
        return CurlStatus(CURLE_OPERATION_TIMEDOUT);
    case Ending::Finished:
        break;
    }
    if (reception.tooLong)
        return TooLong(largest);
    if (outcome.code == CURLE_HTTP_RETURNED_ERROR) {
        long status = 0;
        Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        return Status::Error(ErrorKind::Protocol, "A página respondeu com o erro HTTP " + std::to_string(status));
    }
    if (outcome.code != CURLE_OK)
        return CurlStatus(outcome.code);
    return std::move(reception.body);
}

} // namespace olv::platform::curl
