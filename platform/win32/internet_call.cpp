#include "platform/win32/internet_call.h"

#include <future>
#include <thread>

namespace olv::platform::win32 {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr milliseconds kTick{50};
// After an abort the call returns at once; this only keeps a broken one from holding the caller.
constexpr milliseconds kAbortGrace{5000};

std::int64_t NowMs() {
    return std::chrono::duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void CallActivity::Moved(std::int64_t count) {
    bytes += count;
    lastActivityMs = NowMs();
}

CallOutcome RunCall(std::function<Status(CallActivity&)> call, milliseconds silence, const std::function<void()>& abort,
                    const std::function<bool(const CallActivity&)>& tick) {
    auto activity = std::make_shared<CallActivity>();
    activity->lastActivityMs = NowMs();
    auto task =
        std::make_shared<std::packaged_task<Status()>>([call = std::move(call), activity] { return call(*activity); });
    auto done = task->get_future();
    // The call's thread owns what it shares, so a call left behind never touches freed memory.
    std::thread([task] { (*task)(); }).detach();
    CallEnd end = CallEnd::Finished;
    while (done.wait_for(kTick) != std::future_status::ready) {
        if (tick && !tick(*activity)) {
            end = CallEnd::Stopped;
            break;
        }
        if (NowMs() - activity->lastActivityMs > silence.count()) {
            end = CallEnd::TimedOut;
            break;
        }
    }
    if (end == CallEnd::Finished)
        return {end, done.get(), activity->bytes, activity->opened};
    abort();
    done.wait_for(kAbortGrace);
    return {end, Status::Ok(), activity->bytes, activity->opened};
}

Status StoppedStatus() {
    return Status::Error(ErrorKind::Other, "Transferência interrompida");
}

std::string SecondsText(milliseconds duration) {
    return std::to_string(std::chrono::ceil<std::chrono::seconds>(duration).count()) + " s";
}

} // namespace olv::platform::win32
