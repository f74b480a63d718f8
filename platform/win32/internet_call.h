#pragma once
// WinINet's calls block. Each one runs on a thread of its own while the caller's thread
// waits: it runs the caller's idle work at least every 100 ms, and ends the call (by closing
// the handle it works on) when the caller says stop or the server stays silent too long.
#include "platform/network_wait.h"
#include "platform/status.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace olv::platform::win32 {

// What a running call has done so far, seen from the waiting thread.
struct CallActivity {
    std::atomic<std::int64_t> bytes{0};
    std::atomic<std::int64_t> lastActivityMs{0}; // steady clock, in ms
    std::atomic<bool> opened{false};             // a transfer's data began to flow

    void Moved(std::int64_t count);
};

enum class CallEnd { Finished, Stopped, TimedOut };

struct CallOutcome {
    CallEnd end = CallEnd::Finished;
    Status status; // of the call, when it finished
    std::int64_t bytes = 0;
    bool opened = false;
};

// Runs `call` apart and waits for it. `silence` bounds the time without activity (the call's
// start counts as activity), `total` the whole call (zero: no bound); `abort` makes a blocked
// call return. `tick`, when given, runs on the waiting thread at least every kIdleInterval,
// with what the call did so far; false stops it.
CallOutcome RunCall(std::function<Status(CallActivity&)> call, std::chrono::milliseconds silence,
                    std::chrono::milliseconds total, const std::function<void()>& abort,
                    const std::function<bool(const CallActivity&)>& tick);

// The caller said stop.
Status StoppedStatus();

// "15 s": a bound as the technician reads it.
std::string SecondsText(std::chrono::milliseconds duration);

} // namespace olv::platform::win32
