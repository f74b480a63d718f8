#include "platform/win32/windows_api.h"

#include "platform/win32/http_wininet.h"
#include "platform/win32/internet_cache.h"
#include "platform/win32/internet_handle.h"
#include "platform/win32/wide.h"
#include "platform/win32/wininet_errors.h"

#include <wininet.h>

namespace olv::platform::win32 {
namespace {

struct Exchange {
    InternetHandle internet;
    InternetHandle request;
    std::string body;
};

HINTERNET Raw(const InternetHandle& handle) {
    return static_cast<HINTERNET>(handle.Get());
}

Status Fetch(Exchange& e, const std::string& url, CallActivity& activity) {
    constexpr DWORD flags =
        INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
    e.request.Reset(::InternetOpenUrlW(Raw(e.internet), Wide(url).c_str(), nullptr, 0, flags, 0));
    if (!e.request)
        return InternetStatus(::GetLastError(), "");
    DWORD code = 0, size = sizeof code;
    if (::HttpQueryInfoW(Raw(e.request), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size, nullptr) &&
        code >= 400)
        return Status::Error(ErrorKind::Protocol, "A página respondeu com erro " + std::to_string(code));
    char buffer[16 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!::InternetReadFile(Raw(e.request), buffer, sizeof buffer, &got))
            return InternetStatus(::GetLastError(), "");
        if (got == 0)
            return Status::Ok();
        e.body.append(buffer, got);
        activity.Moved(got);
    }
}

} // namespace

Result<std::string> WinInetHttp::Get(const std::string& url, const NetworkWait& wait) {
    auto e = std::make_shared<Exchange>();
    e->internet.Reset(::InternetOpenW(L"Instalador Olvaxen", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!e->internet)
        return InternetStatus(::GetLastError(), "");
    DWORD connect = static_cast<DWORD>(wait.connect.count());
    DWORD stall = static_cast<DWORD>(wait.stall.count());
    ::InternetSetOptionW(Raw(e->internet), INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    ::InternetSetOptionW(Raw(e->internet), INTERNET_OPTION_RECEIVE_TIMEOUT, &stall, sizeof stall);
    const auto outcome = RunCall(
        [e, url](CallActivity& activity) {
            const Status fetched = Fetch(*e, url, activity);
            e->request.Close();
            ForgetCachedUrl(url); // where the flags that keep it out of the cache are not honoured
            return fetched;
        },
        std::max(wait.connect, wait.stall), wait.total,
        [e] {
            e->request.Close();
            e->internet.Close();
        },
        [idle = wait.idle](const CallActivity&) { return !idle || idle(); });
    if (outcome.end == CallEnd::Stopped)
        return StoppedStatus();
    if (outcome.end == CallEnd::TimedOut)
        return Status::Error(ErrorKind::Network, "Tempo esgotado: o servidor não respondeu");
    if (!outcome.status)
        return outcome.status;
    return e->body;
}

} // namespace olv::platform::win32
