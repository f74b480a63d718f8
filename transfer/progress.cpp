#include "transfer/progress.h"

#include "app/time_text.h"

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

void IdFTP1WorkBegin(app::FormModel& form, TransferState& state, std::int64_t AWorkCountMax) {
    form.Gauge1.SetProgress(0);
    const std::int64_t total = AWorkCountMax > 0 ? AWorkCountMax : state.expectedSize;
    form.Gauge1.SetIndeterminate(total < 0);
    form.Gauge1.SetMaxValue(total < 0 ? 0 : total);
    state.start = form.Os().clock.Steady();
    state.averageSpeed = 0;
    state.received = 0;
}

void IdFTP1Work(app::FormModel& form, TransferState& state, std::int64_t AWorkCount) {
    ShowWork(form, state, AWorkCount,
             std::chrono::duration_cast<std::chrono::milliseconds>(form.Os().clock.Steady() - state.start));
}

void ShowWork(app::FormModel& form, TransferState& state, std::int64_t AWorkCount, std::chrono::milliseconds elapsed) {
    const platform::LocaleFormat locale = form.Os().clock.Locale();
    const long long withinDay = elapsed.count() % kDayMilliseconds;
    const double seconds = static_cast<double>(withinDay) / 1000;
    if (seconds > 0)
        state.averageSpeed = static_cast<double>(AWorkCount) / 1024 / seconds;
    form.Label23.SetCaption("Velocidade Média do Download: " + SpeedText(state.averageSpeed / 1024, locale));
    // With no total there is no time left to tell; the label keeps its text.
    if (!form.Gauge1.Indeterminate()) {
        const long long wholeSeconds = std::max(1LL, withinDay / 1000);
        const long long remaining = RemainingSeconds(AWorkCount, form.Gauge1.MaxValue(), wholeSeconds);
        form.Label6.SetCaption("Restante: " + app::ElapsedText(remaining, locale));
    }
    form.Gauge1.SetProgress(AWorkCount);
    state.received = AWorkCount;
    form.ProcessMessages();
}

void IdFTP1WorkEnd(app::FormModel& form, TransferState& state) {
    form.expectedSize = 0;
    if (form.Gauge1.Indeterminate()) {
        form.Gauge1.SetIndeterminate(false);
        form.Gauge1.SetMaxValue(state.received);
    }
    form.Gauge1.SetProgress(form.Gauge1.MaxValue());
    state.averageSpeed = 0;
}

bool WorkEvents::Received(std::int64_t received) {
    received_ = received;
    const auto now = form_.Os().clock.Steady();
    if (!begun_) {
        begun_ = true;
        IdFTP1WorkBegin(form_, state_, 0);
        next_ = now;
    }
    if (now >= next_) {
        next_ = now + kWorkInterval;
        shown_ = received;
        IdFTP1Work(form_, state_, received);
    }
    return !form_.Abandoning();
}

void WorkEvents::Finish(bool completed) {
    if (!begun_ && !completed)
        return;
    if (!begun_)
        IdFTP1WorkBegin(form_, state_, 0);
    if (shown_ != received_)
        IdFTP1Work(form_, state_, received_);
    IdFTP1WorkEnd(form_, state_);
}

} // namespace olv::transfer
