#pragma once
#include "platform/clock.h"

namespace olv::platform::win32 {

class Win32Clock : public Clock {
public:
    Win32Clock();
    LocalTime Now() override;
    std::chrono::steady_clock::time_point Steady() override { return std::chrono::steady_clock::now(); }
    LocaleFormat Locale() override { return locale_; }

private:
    LocaleFormat locale_;
};

} // namespace olv::platform::win32
