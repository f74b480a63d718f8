#include "platform/curl/curl_library.h"

#include "platform/while_pumping.h"

#include <atomic>
#include <dlfcn.h>

namespace olv::platform::curl {
namespace {

CURLcode NoOption(CURL*, CURLoption, ...) {
    return CURLE_FAILED_INIT;
}

CURLcode NoInfo(CURL*, CURLINFO, ...) {
    return CURLE_FAILED_INIT;
}

// What a system without libcurl gives: no handle, so no transfer starts.
CurlLibrary Missing() {
    return {[]() -> CURL* { return nullptr; },
            [](CURL*) {},
            NoOption,
            NoInfo,
            []() -> CURLM* { return nullptr; },
            [](CURLM*) { return CURLM_BAD_HANDLE; },
            [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; },
            [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; },
            [](CURLM*, int*) { return CURLM_BAD_HANDLE; },
            [](CURLM*, curl_waitfd[], unsigned int, int, int*) { return CURLM_BAD_HANDLE; },
            [](CURLM*, long*) { return CURLM_BAD_HANDLE; },
            [](CURLM*, int*) -> CURLMsg* { return nullptr; }};
}

template <class Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

CurlLibrary Open() {
    // The library's own name for this interface version, as the program was built against it.
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return Missing();
    CurlLibrary curl{};
    const bool found =
        Find(library, "curl_easy_init", curl.easy_init) && Find(library, "curl_easy_cleanup", curl.easy_cleanup) &&
        Find(library, "curl_easy_setopt", curl.easy_setopt) && Find(library, "curl_easy_getinfo", curl.easy_getinfo) &&
        Find(library, "curl_multi_init", curl.multi_init) && Find(library, "curl_multi_cleanup", curl.multi_cleanup) &&
        Find(library, "curl_multi_add_handle", curl.multi_add_handle) &&
        Find(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
        Find(library, "curl_multi_perform", curl.multi_perform) && Find(library, "curl_multi_poll", curl.multi_poll) &&
        Find(library, "curl_multi_timeout", curl.multi_timeout) &&
        Find(library, "curl_multi_info_read", curl.multi_info_read);
    // Kept open for the program's life: transfers may run until it ends.
    return found ? curl : Missing();
}

std::atomic<bool> opened{false};

} // namespace

const CurlLibrary& Curl() {
    static const CurlLibrary library = [] {
        CurlLibrary open = Open();
        opened = true;
        return open;
    }();
    return library;
}

void OpenCurlWhile(const std::function<void()>& pump, std::chrono::milliseconds interval) {
    if (opened || !pump)
        return;
    WhilePumping([] { Curl(); }, interval, pump);
}

} // namespace olv::platform::curl
