#pragma once
// The services of this host, built from the settings. The program's entry composes them from
// the backends of the system it is built for (main/host_platform_<system>.cpp, chosen by the build).
#include "platform/platform.h"
#include "platform/settings.h"

#include <memory>
#include <string>
#include <vector>

namespace olv::platform {

class HostPlatform {
public:
    virtual ~HostPlatform() = default;
    virtual Platform& Services() = 0;
};

// What the process itself is set to on this system, first thing, while it has one thread.
void PrepareProcess();
std::unique_ptr<HostPlatform> MakeHostPlatform(const Settings& settings);
// The system facts alone, for the entry before it has read the settings: the program's path
// and whether a display is present need none.
std::unique_ptr<SystemInfo> MakeSystemInfo(const Settings& settings);
// Adds what this system knows itself (where its special folders are) to what the settings
// file left out; the file's values stay.
void CompleteSettings(Settings& settings);
// From now on a stop request does not end the program at once: it waits for
// SystemInfo::PendingStop, so that a run can stop in order. A second request ends it at once.
void CatchStopRequests();
// The program's command line as UTF-8 text, the name it was started by first. Windows hands main() its arguments in
// the ANSI code page, which loses every letter outside it; its wide command line is read instead.
std::vector<std::string> ProgramArguments(int argc, char** argv);

} // namespace olv::platform
