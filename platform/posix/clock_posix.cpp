#include "platform/posix/clock_posix.h"

#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace olv::platform::posix {
namespace {

// The first separator of a strftime format such as "%d/%m/%Y".
char SeparatorOf(const char* format, char fallback) {
    for (const char* p = format; p && *p; ++p) {
        if (*p == '%') {
            if (*++p == '\0')
                break;
            continue;
        }
        return *p;
    }
    return fallback;
}

// The user's regional settings; a plain "C" environment gets the Brazilian defaults.
LocaleFormat ReadUserLocale() {
    LocaleFormat format;
    locale_t user = ::newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (!user)
        return format;
    const char* name = ::nl_langinfo_l(CODESET, user);
    const bool plain = ::strcmp(::nl_langinfo_l(D_FMT, user), "%m/%d/%y") == 0 && name &&
                       ::strcmp(::nl_langinfo_l(RADIXCHAR, user), ".") == 0;
    if (!plain) {
        format.dateSeparator = SeparatorOf(::nl_langinfo_l(D_FMT, user), '/');
        format.timeSeparator = SeparatorOf(::nl_langinfo_l(T_FMT, user), ':');
        const char* radix = ::nl_langinfo_l(RADIXCHAR, user);
        const char* thousands = ::nl_langinfo_l(THOUSEP, user);
        if (radix && std::strlen(radix) == 1)
            format.decimalSeparator = radix[0];
        if (thousands && std::strlen(thousands) == 1)
            format.thousandSeparator = thousands[0];
    }
    ::freelocale(user);
    return format;
}

} // namespace

PosixClock::PosixClock() : locale_(ReadUserLocale()) {}

LocalTime PosixClock::Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    ::localtime_r(&now.tv_sec, &parts);
    return {parts.tm_year + 1900,
            parts.tm_mon + 1,
            parts.tm_mday,
            parts.tm_hour,
            parts.tm_min,
            parts.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
}

std::chrono::steady_clock::time_point PosixClock::Steady() {
    return std::chrono::steady_clock::now();
}

} // namespace olv::platform::posix
