#include "platform/win32/windows_api.h"

#include "platform/win32/arguments_win32.h"
#include "platform/win32/wide.h"

#include <shellapi.h>

namespace olv::platform::win32 {

std::vector<std::string> CommandLineArguments() {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (!words)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Narrow(words[i]));
    ::LocalFree(words);
    return arguments;
}

} // namespace olv::platform::win32
