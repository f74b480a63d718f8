#include "model/time_text.h"

#include <cstdio>

namespace olv::model {
namespace {

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

} // namespace

std::string DateTimeText(const platform::LocalTime& t, const platform::LocaleFormat& f) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", t.year);
    return TwoDigits(t.day) + f.dateSeparator + TwoDigits(t.month) + f.dateSeparator + year + " " + TwoDigits(t.hour) +
           f.timeSeparator + TwoDigits(t.minute) + f.timeSeparator + TwoDigits(t.second);
}

std::string ElapsedText(long long seconds, const platform::LocaleFormat& f) {
    if (seconds < 0)
        seconds = 0;
    const int hours = static_cast<int>((seconds / 3600) % 24);
    return TwoDigits(hours) + f.timeSeparator + TwoDigits(static_cast<int>(seconds / 60 % 60)) + f.timeSeparator +
           TwoDigits(static_cast<int>(seconds % 60));
}

std::string ElapsedSince(platform::Clock& clock, std::chrono::steady_clock::time_point since) {
    return ElapsedText(std::chrono::duration_cast<std::chrono::seconds>(clock.Steady() - since).count(),
                       clock.Locale());
}

std::string CompactStamp(const platform::LocalTime& t) {
    return TwoDigits(t.year) + TwoDigits(t.month) + TwoDigits(t.day) + TwoDigits(t.hour) + TwoDigits(t.minute) +
           TwoDigits(t.second);
}

} // namespace olv::model
