#pragma once
// What the data-access actions need from the program: the platform, the front end (to keep
// it alive while the database answers) and the run log.
#include "platform/host.h"
#include "platform/platform.h"

#include <functional>
#include <string>

namespace olv::dataaccess {

struct Context {
    platform::Platform& os;
    platform::Host& host;
    std::function<void(const std::string&)> log;
};

} // namespace olv::dataaccess
