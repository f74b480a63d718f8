#include "platform/win32/windows_api.h"

#include "platform/win32/clock_win32.h"

namespace olv::platform::win32 {
namespace {

// The user's one-character setting; the Brazilian default when it is longer or absent.
char LocaleCharacter(LCTYPE type, char fallback) {
    wchar_t value[8] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, 8);
    return length == 2 && value[0] > 0 && value[0] < 0x80 ? static_cast<char>(value[0]) : fallback;
}

} // namespace

Win32Clock::Win32Clock() {
    locale_.dateSeparator = LocaleCharacter(LOCALE_SDATE, '/');
    locale_.timeSeparator = LocaleCharacter(LOCALE_STIME, ':');
    locale_.decimalSeparator = LocaleCharacter(LOCALE_SDECIMAL, ',');
    locale_.thousandSeparator = LocaleCharacter(LOCALE_STHOUSAND, '.');
}

LocalTime Win32Clock::Now() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

} // namespace olv::platform::win32
