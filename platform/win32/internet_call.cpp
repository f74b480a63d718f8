#include "platform/win32/internet_call.h"

#include <future>
#include <thread>

namespace olv::platform::win32 {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr milliseconds kTick = kIdleInterval / 2;
// How long an aborted call is waited for before it is left behind.
constexpr milliseconds kAbortGrace{2000};

std::int64_t NowMs() {
    return std::chrono::duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void CallActivity::Moved(std::int64_t count) {
    bytes += count;
    lastActivityMs = NowMs();
}

CallOutcome RunCall(std::function<Status(CallActivity&)> call, milliseconds silence, milliseconds total,
                    const std::function<void()>& abort, const std::function<bool(const CallActivity&)>& tick) {
    const std::int64_t started = NowMs();
    auto activity = std::make_shared<CallActivity>();
    activity->lastActivityMs = NowMs();
    auto task =
        std::make_shared<std::packaged_task<Status()>>([call = std::move(call), activity] { return call(*activity); });
    auto done = task->get_future();
    // The call's thread owns what it shares, so a call left behind never touches freed memory;
    // a finished call's thread is waited for, so that none outlives the program's end.
    std::thread worker([task] { (*task)(); });
    CallEnd end = CallEnd::Finished;
    while (done.wait_for(kTick) != std::future_status::ready) {
        if (tick && !tick(*activity)) {
            end = CallEnd::Stopped;
            break;
        }
        const std::int64_t now = NowMs();
        if (now - activity->lastActivityMs > silence.count() || (total.count() > 0 && now - started > total.count())) {
            end = CallEnd::TimedOut;
            break;
        }
    }
    if (end == CallEnd::Finished) {
        worker.join();
        return {end, done.get(), activity->bytes, activity->opened};
    }
    abort();
    // Wine lets a blocked call finish its own wait after its handle is closed: give it a moment
    // to clean up (its temporary file) while the caller keeps working, then leave it behind.
    const std::int64_t given = NowMs();
    while (done.wait_for(kTick) != std::future_status::ready && NowMs() - given < kAbortGrace.count()) {
        if (tick)
            tick(*activity);
    }
    if (done.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready)
        worker.join();
    else
        worker.detach();
    return {end, Status::Ok(), activity->bytes, activity->opened};
}

Status StoppedStatus() {
    return Status::Error(ErrorKind::Interrupted, "Transferência interrompida");
}

std::string SecondsText(milliseconds duration) {
    return std::to_string(std::chrono::ceil<std::chrono::seconds>(duration).count()) + " s";
}

} // namespace olv::platform::win32
