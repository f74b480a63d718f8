#pragma once
// Drive connections of Windows, made for the current user and remembered at the next log-on.
#include "platform/network.h"
#include "platform/win32/windows_api.h"

#include <winnetwk.h>

namespace olv::platform::win32 {

class Win32Network : public Network {
public:
    // The system's call that makes a connection; tests give one that records its arguments.
    using AddConnectionCall = DWORD(WINAPI*)(LPNETRESOURCEW, LPCWSTR, LPCWSTR, DWORD);

    explicit Win32Network(AddConnectionCall call = ::WNetAddConnection2W) : call_(call) {}

    int AddConnection(const std::string& remoteName, const std::string& password,
                      const std::string& localName) override;

private:
    AddConnectionCall call_;
};

} // namespace olv::platform::win32
