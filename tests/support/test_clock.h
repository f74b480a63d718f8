#pragma once
// A clock that stands still where the test puts it, for outputs that carry a time stamp.
#include "platform/clock.h"

namespace olv::test {

class TestClock : public platform::Clock {
public:
    platform::LocalTime Now() override { return now; }
    std::chrono::steady_clock::time_point Steady() override { return steady; }
    platform::LocaleFormat Locale() override { return locale; }

    platform::LocalTime now{2024, 3, 7, 14, 24, 37};
    std::chrono::steady_clock::time_point steady{};
    platform::LocaleFormat locale{}; // Brazilian: "/" and ":"
};

} // namespace olv::test
