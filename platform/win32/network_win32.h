#pragma once
// Drive connections of Windows, made for the current user and not remembered at the next
// log-on.
#include "platform/network.h"

namespace olv::platform::win32 {

class Win32Network : public Network {
public:
    int AddConnection(const std::string& remoteName, const std::string& password,
                      const std::string& localName) override;
};

} // namespace olv::platform::win32
