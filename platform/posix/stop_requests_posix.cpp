#include "platform/posix/stop_requests_posix.h"

#include "platform/host_platform.h"

#include <csignal>
#include <string>

namespace olv::platform {
namespace posix {
namespace {

volatile std::sig_atomic_t caught = 0;

// The first signal is kept for the program to act on.
extern "C" void NoteStopSignal(int signal) {
    if (caught == 0)
        caught = signal;
}

extern "C" void IgnoreSignal(int) {}

std::string Reason(int signal) {
    switch (signal) {
    case SIGINT:
        return "Ctrl+C (SIGINT)";
    case SIGHUP:
        return "terminal fechado (SIGHUP)";
    default:
        return "pedido de término (SIGTERM)";
    }
}

} // namespace

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = NoteStopSignal;
    // The default action comes back after the first signal, so that a second one ends a
    // program that does not stop.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    // A closed terminal or SSH session (SIGHUP) is a request to stop as SIGTERM is.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A closed standard output (`| head`) never ends the run: writes to it fail and the log
    // goes on to its file. A handler rather than SIG_IGN, so that programs started later get
    // the default action back.
    struct sigaction pipe = {};
    pipe.sa_handler = IgnoreSignal;
    pipe.sa_flags = SA_RESTART;
    sigemptyset(&pipe.sa_mask);
    sigaction(SIGPIPE, &pipe, nullptr);
}

std::optional<StopRequest> CaughtStopSignal() {
    const int signal = caught;
    if (signal == 0)
        return std::nullopt;
    return StopRequest{Reason(signal), 128 + signal};
}

} // namespace posix

void CatchStopRequests() {
    posix::CatchStopSignals();
}

} // namespace olv::platform
