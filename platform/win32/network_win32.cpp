#include "platform/win32/windows_api.h"

#include "platform/win32/network_win32.h"
#include "platform/win32/wide.h"

#include <winnetwk.h>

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
    return static_cast<int>(::WNetAddConnection2W(&resource, secret.empty() ? nullptr : secret.c_str(), nullptr, 0));
}

} // namespace olv::platform::win32
