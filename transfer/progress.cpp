#include "transfer/progress.h"

#include "model/time_text.h"

#include <cmath>

namespace olv::transfer {
namespace {

constexpr long long kDayMilliseconds = 24LL * 3600 * 1000;

std::string Grouped(long long whole, char separator) {
    std::string digits = std::to_string(whole);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), 1, separator);
    return digits;
}

// Whole seconds still to go at the average rate so far, counted in whole elapsed seconds.
long long RemainingSeconds(std::int64_t received, std::int64_t total, long long wholeSeconds) {
    const double rate = static_cast<double>(received) / static_cast<double>(wholeSeconds);
    if (!(rate > 0))
        return 0;
    const double remaining = static_cast<double>(total - received) / rate;
    if (!std::isfinite(remaining) || remaining <= 0)
        return 0;
    return std::llround(remaining * 1000) / 1000;
}

} // namespace

std::string SpeedText(double mebibytesPerSecond, const platform::LocaleFormat& locale) {
    const long long hundredths = std::llround(mebibytesPerSecond * 100);
    const int cents = static_cast<int>(hundredths % 100);
    return Grouped(hundredths / 100, locale.thousandSeparator) + locale.decimalSeparator +
           static_cast<char>('0' + cents / 10) + static_cast<char>('0' + cents % 10) + " Mbps";
}

std::string MegabytesText(std::int64_t bytes, const platform::LocaleFormat& locale) {
    const long long tenths = std::llround(static_cast<double>(bytes) / (1024.0 * 1024.0) * 10);
    return Grouped(tenths / 10, locale.thousandSeparator) + locale.decimalSeparator +
           static_cast<char>('0' + tenths % 10) + " MB";
}

void IdFTP1WorkBegin(model::RunContext& run, TransferState& state, std::int64_t AWorkCountMax) {
    state.total = AWorkCountMax > 0 ? AWorkCountMax : state.expectedSize;
    run.Progress().DownloadBegin(state.total < 0 ? std::nullopt : std::optional<std::int64_t>(state.total));
    state.start = run.Os().clock.Steady();
    state.averageSpeed = 0;
    state.received = 0;
}

void IdFTP1Work(model::RunContext& run, TransferState& state, std::int64_t AWorkCount) {
    ShowWork(run, state, AWorkCount,
             std::chrono::duration_cast<std::chrono::milliseconds>(run.Os().clock.Steady() - state.start));
}

void ShowWork(model::RunContext& run, TransferState& state, std::int64_t AWorkCount,
              std::chrono::milliseconds elapsed) {
    const platform::LocaleFormat locale = run.Os().clock.Locale();
    const long long withinDay = elapsed.count() % kDayMilliseconds;
    const double seconds = static_cast<double>(withinDay) / 1000;
    if (seconds > 0)
        state.averageSpeed = static_cast<double>(AWorkCount) / 1024 / seconds;
    run.Progress().DownloadSpeed("Velocidade Média do Download: " + SpeedText(state.averageSpeed / 1024, locale));
    // With no total there is no time left to tell; the label keeps its text.
    if (state.total >= 0) {
        const long long wholeSeconds = std::max(1LL, withinDay / 1000);
        const long long remaining = RemainingSeconds(AWorkCount, state.total, wholeSeconds);
        run.Progress().DownloadRemaining("Restante: " + model::ElapsedText(remaining, locale));
    }
    run.Progress().DownloadPosition(AWorkCount);
    state.received = AWorkCount;
    run.ProcessMessages();
}

void IdFTP1WorkEnd(model::RunContext& run, TransferState& state) {
    state.expectedSize = 0;
    run.Progress().DownloadEnd(state.received);
    state.averageSpeed = 0;
}

bool WorkEvents::Received(std::int64_t received) {
    received_ = received;
    const auto now = run_.Os().clock.Steady();
    if (!begun_) {
        begun_ = true;
        IdFTP1WorkBegin(run_, state_, 0);
        next_ = now;
    }
    if (now >= next_) {
        next_ = now + kWorkInterval;
        shown_ = received;
        IdFTP1Work(run_, state_, received);
    }
    return !run_.Abandoning();
}

void WorkEvents::Finish(bool completed) {
    if (!begun_ && !completed)
        return;
    if (!begun_)
        IdFTP1WorkBegin(run_, state_, 0);
    if (shown_ != received_)
        IdFTP1Work(run_, state_, received_);
    IdFTP1WorkEnd(run_, state_);
}

} // namespace olv::transfer
