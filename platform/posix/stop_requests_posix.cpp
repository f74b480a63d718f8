#include "platform/posix/stop_requests_posix.h"

#include "platform/host_platform.h"

#include <csignal>

namespace olv::platform {
namespace posix {
namespace {

volatile std::sig_atomic_t caught = 0;

// The first signal is kept for the program to act on.
extern "C" void NoteStopSignal(int signal) {
    if (caught == 0)
        caught = signal;
}

} // namespace

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = NoteStopSignal;
    // The default action comes back after the first signal, so that a second one ends a
    // program that does not stop.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);
}

std::optional<StopRequest> CaughtStopSignal() {
    const int signal = caught;
    if (signal == 0)
        return std::nullopt;
    return StopRequest{signal == SIGINT ? "Ctrl+C (SIGINT)" : "pedido de término (SIGTERM)", 128 + signal};
}

} // namespace posix

void CatchStopRequests() {
    posix::CatchStopSignals();
}

} // namespace olv::platform
