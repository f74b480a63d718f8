#include "transfer/connection_wait.h"

#include "model/time_text.h"

#include <chrono>
#include <optional>

namespace olv::transfer {
namespace {

constexpr std::chrono::seconds kQuietWait{1};

// The connection being opened, for the idle work that runs inside it.
struct Connecting {
    std::optional<std::chrono::steady_clock::time_point> since;
    std::string target; // "host:porta"
    bool shown = false;
    bool stopped = false;
};

} // namespace

Status ConnectShowingWait(model::RunContext& run, platform::FtpSession& session, const platform::FtpLogin& login) {
    auto& connecting = run.memory.Get<Connecting>();
    const auto since = run.Os().clock.Steady();
    connecting = {since, login.host + ":" + std::to_string(login.port), false, false};
    Status connected = session.Connect(login);
    if (connecting.shown)
        run.Progress().ShowWaitLine("");
    const bool stopped = connecting.stopped;
    connecting = {};
    if (!connected && stopped)
        return Status::Error(ErrorKind::Interrupted, "Parei de esperar a conexão com " + login.host + ":" +
                                                         std::to_string(login.port) + " após " +
                                                         model::ElapsedSince(run.Os().clock, since));
    return connected;
}

bool KeepWaitingOnServer(model::RunContext& run) {
    if (!run.KeepWaiting())
        return false;
    auto& connecting = run.memory.Get<Connecting>();
    if (!connecting.since || run.Os().clock.Steady() - *connecting.since < kQuietWait)
        return true;
    if (connecting.shown && run.Progress().WaitStopRequested()) {
        connecting.stopped = true;
        return false;
    }
    run.Progress().ShowWaitLine("Conectando a " + connecting.target + " há " +
                                model::ElapsedSince(run.Os().clock, *connecting.since));
    connecting.shown = true;
    return true;
}

} // namespace olv::transfer
