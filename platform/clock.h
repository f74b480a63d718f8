#pragma once
#include <chrono>
#include <string>

namespace olv::platform {

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int millisecond = 0;
};

// How the user's regional settings write dates, times and numbers.
struct LocaleFormat {
    char dateSeparator = '/';
    char timeSeparator = ':';
    char decimalSeparator = ',';
    char thousandSeparator = '.';
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    // Monotonic time, for elapsed times and speeds.
    virtual std::chrono::steady_clock::time_point Steady() = 0;
    virtual LocaleFormat Locale() = 0;
};

} // namespace olv::platform
