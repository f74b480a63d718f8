#include "platform/win32/windows_api.h"

#include "platform/win32/network_win32.h"
#include "platform/win32/wide.h"

namespace olv::platform::win32 {

int Win32Network::AddConnection(const std::string& remoteName, const std::string& password,
                                const std::string& localName) {
    std::wstring remote = Wide(remoteName);
    std::wstring local = Wide(localName);
    const std::wstring secret = Wide(password);
    NETRESOURCEW resource{};
    resource.dwType = RESOURCETYPE_DISK;
    resource.lpLocalName = local.empty() ? nullptr : local.data();
    resource.lpRemoteName = remote.data();
    // Remembered in the user's profile, as the older WNetAddConnectionW does: Windows restores
    // the letter at the next log-on, and the station settings that name it stay true.
    return static_cast<int>(
        call_(&resource, secret.empty() ? nullptr : secret.c_str(), nullptr, CONNECT_UPDATE_PROFILE));
}

} // namespace olv::platform::win32
