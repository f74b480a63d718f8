#pragma once
// The download's work events: the gauge, the average speed and the remaining time.
#include "model/run_context.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace olv::transfer {

// The one download in progress.
struct TransferState {
    std::int64_t expectedSize = -1; // what the server announced; -1 when nothing; 0 after work end
    std::int64_t total = -1;        // the gauge's total from work begin on; -1 when none is known
    std::chrono::steady_clock::time_point start;
    double averageSpeed = 0; // KiB per second
    std::int64_t received = 0;
};

// The data starts: the gauge runs from 0 to the total (AWorkCountMax, or else the expected
// size). With no total known the gauge shows activity without a position, so a server that
// answers no size can still deliver the file.
void IdFTP1WorkBegin(model::RunContext& run, TransferState& state, std::int64_t AWorkCountMax);
// AWorkCount bytes have arrived since work begin: speed, remaining time, gauge, then the
// window's pending events.
void IdFTP1Work(model::RunContext& run, TransferState& state, std::int64_t AWorkCount);
// The same at a given time since work begin.
void ShowWork(model::RunContext& run, TransferState& state, std::int64_t AWorkCount, std::chrono::milliseconds elapsed);
void IdFTP1WorkEnd(model::RunContext& run, TransferState& state);

// "1.234,56 Mbps": the pattern "#,##0.00" with the user's separators.
std::string SpeedText(double mebibytesPerSecond, const platform::LocaleFormat& locale);
// "41,2 MB": mebibytes with one decimal, grouped, with the given separators.
std::string MegabytesText(std::int64_t bytes, const platform::LocaleFormat& locale);

// Turns the client's reports into work events: begin at the first report, a work event at
// most every kWorkInterval (formatting and pumping on every block would slow the transfer),
// end when the download is over. Tells the client to stop once the user abandons the run.
class WorkEvents {
public:
    static constexpr std::chrono::milliseconds kWorkInterval{50};

    WorkEvents(model::RunContext& run, TransferState& state) : run_(run), state_(state) {}
    bool Received(std::int64_t received);
    void Finish(bool completed);

private:
    model::RunContext& run_;
    TransferState& state_;
    bool begun_ = false;
    std::int64_t received_ = 0;
    std::int64_t shown_ = -1;
    std::chrono::steady_clock::time_point next_;
};

} // namespace olv::transfer
