#pragma once
// The services of this host, built from the settings.
#include "platform/platform.h"
#include "platform/settings.h"

#include <memory>

namespace olv::platform {

class HostPlatform {
public:
    virtual ~HostPlatform() = default;
    virtual Platform& Services() = 0;
};

std::unique_ptr<HostPlatform> MakeHostPlatform(const Settings& settings);

} // namespace olv::platform
