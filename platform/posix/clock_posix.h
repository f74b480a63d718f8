#pragma once
#include "platform/clock.h"

namespace olv::platform::posix {

class PosixClock : public Clock {
public:
    PosixClock();
    LocalTime Now() override;
    std::chrono::steady_clock::time_point Steady() override;
    LocaleFormat Locale() override { return locale_; }

private:
    LocaleFormat locale_;
};

} // namespace olv::platform::posix
