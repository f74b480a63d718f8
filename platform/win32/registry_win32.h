#pragma once
// The Windows registry, seen as the 32-bit program the ERP's tools are: on a 64-bit system
// "\Software\..." of HKEY_LOCAL_MACHINE is the WOW6432Node branch.
#include "platform/registry.h"

namespace olv::platform::win32 {

class Win32Registry : public Registry {
public:
    OpenedKey CreateKey(RegistryRoot root, const std::string& path) override;
};

} // namespace olv::platform::win32
