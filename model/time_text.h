#pragma once
// Dates and times written the way the log and the settings files show them.
#include "platform/clock.h"

#include <chrono>
#include <string>

namespace olv::model {

// dd/mm/yyyy hh:mm:ss with the user's separators.
std::string DateTimeText(const platform::LocalTime& t, const platform::LocaleFormat& format);
// hh:mm:ss of a duration; the hours wrap at 24, as a time of day does.
std::string ElapsedText(long long seconds, const platform::LocaleFormat& format);
// ElapsedText of the time from `since` until now.
std::string ElapsedSince(platform::Clock& clock, std::chrono::steady_clock::time_point since);
// yymmddhhmmss, for the names of kept copies.
std::string CompactStamp(const platform::LocalTime& t);

} // namespace olv::model
