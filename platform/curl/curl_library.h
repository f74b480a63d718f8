#pragma once
// libcurl, opened when the first transfer needs it instead of when the program starts: with the
// thirty libraries it brings (and their start-up work), loading it took half of the time the
// unattended mode needs to write its first line, which often has no transfer to make.
#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <memory>

namespace olv::platform::curl {

// The libcurl functions this backend calls. Where the system has no libcurl, both `init`s give
// nothing, which every caller already takes as a transfer that cannot start.
struct CurlLibrary {
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_timeout)(CURLM*, long*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
};

// Opened on the first call, from any thread.
const CurlLibrary& Curl();

// Opens the library, when it is not open yet, on another thread while this one calls `pump` at
// least every `interval`: on a busy disk, reading its thirty files takes a third of a second.
void OpenCurlWhile(const std::function<void()>& pump, std::chrono::milliseconds interval);

struct EasyCleanup {
    void operator()(CURL* handle) const { Curl().easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

} // namespace olv::platform::curl
