#pragma once
// What the maintenance tools need from the run: the platform, the front end and the run log.
#include "app/run_log.h"
#include "platform/host.h"
#include "platform/platform.h"

namespace olv::tools {

struct ToolContext {
    platform::Platform& os;
    platform::Host& host;
    app::RunLog& log;
    void Log(const std::string& message) { log.Add(message); }
};

} // namespace olv::tools
