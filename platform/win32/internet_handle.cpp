#include "platform/win32/windows_api.h"

#include "platform/win32/internet_handle.h"

#include <wininet.h>

namespace olv::platform::win32 {

void InternetHandle::Close() {
    if (void* handle = handle_.exchange(nullptr))
        ::InternetCloseHandle(static_cast<HINTERNET>(handle));
}

} // namespace olv::platform::win32
