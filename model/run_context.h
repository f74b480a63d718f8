#pragma once
// What a subsystem below the window (transfers, settings files, data access, tools) receives
// for its work: the platform's services, the front end, the settings, the run log and where
// progress shows. The window's model is one; a benchmark or a test builds one without a window.
#include "model/run_log.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/while_pumping.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace olv::model {

// Where a transfer shows how far it got. The window shows it in its download gauge and labels
// and its extraction gauge.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // A download starts at 0 of `total` bytes; with no total known the gauge shows activity only.
    virtual void DownloadBegin(std::optional<std::int64_t> total) = 0;
    virtual void DownloadPosition(std::int64_t received) = 0;
    // Raises the position by `bytes`, no further than the total.
    virtual void DownloadAdvance(std::int64_t bytes) = 0;
    // The download is over, complete or not: the gauge is full; with no total it ends at `received`.
    virtual void DownloadEnd(std::int64_t received) = 0;
    virtual void DownloadFileName(const std::string& name) = 0;
    virtual void DownloadSpeed(const std::string& text) = 0;
    virtual void DownloadRemaining(const std::string& text) = 0;
    // The extraction in progress, in per cent of the archive's bytes.
    virtual void ExtractionPercent(int percent) = 0;
    // A wait that nothing else shows (a server that does not answer): the wait line says `text`
    // with "Parar de esperar" beside it; an empty text hides both.
    virtual void ShowWaitLine(const std::string& text) = 0;
    // Whether "Parar de esperar" was pressed since the wait line was last shown.
    virtual bool WaitStopRequested() = 0;
};

// The front end as the work sees it: what a message box or a question shows has the run log's
// secrets masked, as the log's own lines do.
class ConcealingHost : public platform::Host {
public:
    ConcealingHost(platform::Host& host, const RunLog& log) : host_(host), log_(log) {}
    void ProcessMessages() override { host_.ProcessMessages(); }
    void Pause(int ms) override { host_.Pause(ms); }
    void ShowMessage(const std::string& text) override { host_.ShowMessage(log_.Masked(text)); }
    bool Confirm(const std::string& text) override { return host_.Confirm(log_.Masked(text)); }
    void Ask(const std::string& text, std::function<void(bool)> answered) override {
        host_.Ask(log_.Masked(text), std::move(answered));
    }
    void CloseWindow() override { host_.CloseWindow(); }

private:
    platform::Host& host_;
    const RunLog& log_;
};

// What the work keeps for the length of one run, one object per type (the sums a server published,
// say), so that this layer need not know the types of the layers above it.
class RunMemory {
public:
    template <typename T> T& Get() {
        auto& slot = slots_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }
    void Clear() { slots_.clear(); }

private:
    std::map<std::type_index, std::shared_ptr<void>> slots_;
};

class RunContext {
public:
    // `log` is only kept here, not used, so it may be a member of a derived class.
    RunContext(platform::Platform& os, platform::Host& host, const Settings& settings, RunLog& log,
               ProgressSink& progress)
        : os_(os), host_(host, log), settings_(settings), log_(log), progress_(progress) {}
    virtual ~RunContext() = default;
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    platform::Platform& Os() { return os_; }
    platform::Host& Host() { return host_; }
    const Settings& Config() const { return settings_; }
    RunLog& History() { return log_; }
    ProgressSink& Progress() { return progress_; }

    // Appends one line to the run log.
    void Log(const std::string& message) { log_.Add(message); }
    // Outside text for a log line, secrets masked (RunLog::OutsideLine).
    std::string OutsideLine(std::string_view outside) const { return log_.OutsideLine(outside); }
    // Paints the log's keywords where it is shown and lets pending events run. With no window
    // there is nothing to paint.
    virtual void PintaPalavras() { ProcessMessages(); }
    void ProcessMessages() { host_.ProcessMessages(); }
    // Runs `work` on another thread while this one lets pending events run every 50 ms, and gives
    // what it returns: for the run's waits on the disk, which a busy disk stretches to a third of
    // a second. `work` writes no log line: the window reads the log meanwhile.
    template <typename Work> auto BesideEvents(Work&& work) -> decltype(work()) {
        using Returned = decltype(work());
        const auto pump = [this] { ProcessMessages(); };
        constexpr std::chrono::milliseconds kInterval{50};
        if constexpr (std::is_void_v<Returned>) {
            platform::WhilePumping(work, kInterval, pump);
        } else {
            std::optional<Returned> returned;
            platform::WhilePumping([&] { returned.emplace(work()); }, kInterval, pump);
            return std::move(*returned);
        }
    }
    // A pause that keeps the front end alive. Tests shorten every pause through passMilliseconds.
    void Pause(int ms) { host_.Pause(static_cast<int>(static_cast<long long>(ms) * passMilliseconds / 1000)); }
    // Set when the user closes the window during a run and confirms: the work stops at its next step.
    bool Abandoning() const { return abandoning_; }
    void RequestAbandon() { abandoning_ = true; }
    // Set when the program is told to stop from outside (Ctrl+C, a request to terminate): the
    // work stops as when abandoned, and a run says why and keeps its log.
    void RequestStop(std::string reason) {
        stopReason_ = std::move(reason);
        abandoning_ = true;
    }
    const std::string& StopReason() const { return stopReason_; }
    // What a wait on a server runs every little while: pending events, then whether to go on.
    bool KeepWaiting() {
        ProcessMessages();
        return !abandoning_;
    }

    // How long a pause of one second lasts.
    int passMilliseconds = 1000;
    // What this run's work has learnt and keeps until the run ends; a new run forgets it.
    RunMemory memory;
    // The packages this run fetched, in order, and whether each came from the site's server.
    struct Arrival {
        std::string file;
        bool fromSiteServer = false;
    };
    std::vector<Arrival> arrivals;
    // A workstation's run takes packages from the site's server when this names the server's
    // install root ("S:\"), which stands for this computer's `siteLocalRoot` ("C:\").
    std::string siteServerRoot, siteLocalRoot;
    // The server's run notes beside each package the sum it checked it against, for its
    // workstations when the maker cannot be reached.
    bool keepCheckedSums = false;

private:
    platform::Platform& os_;
    ConcealingHost host_;
    const Settings& settings_;
    RunLog& log_;
    ProgressSink& progress_;
    bool abandoning_ = false;
    std::string stopReason_;
};

} // namespace olv::model
