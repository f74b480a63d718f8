#include "platform/win32/windows_api.h"

#include "platform/host_platform.h"
#include "platform/win32/stop_requests_win32.h"

#include <atomic>

namespace olv::platform {
namespace win32 {
namespace {

constexpr DWORD kNone = 0xffffffff;
std::atomic<DWORD> caught{kNone};

// The first request is kept for the program to act on; a second one gets the system's
// default, which ends a program that does not stop.
BOOL WINAPI NoteStop(DWORD event) {
    DWORD none = kNone;
    return caught.compare_exchange_strong(none, event) ? TRUE : FALSE;
}

} // namespace

void CatchConsoleStops() {
    ::SetConsoleCtrlHandler(NoteStop, TRUE);
}

// The same exit statuses as elsewhere, so that the scripts that run the program read one code.
std::optional<StopRequest> CaughtConsoleStop() {
    const DWORD event = caught;
    if (event == kNone)
        return std::nullopt;
    if (event == CTRL_C_EVENT)
        return StopRequest{"Ctrl+C", 130};
    if (event == CTRL_BREAK_EVENT)
        return StopRequest{"Ctrl+Break", 130};
    return StopRequest{"pedido de término (fechamento do console)", 143};
}

} // namespace win32

void CatchStopRequests() {
    win32::CatchConsoleStops();
}

} // namespace olv::platform
