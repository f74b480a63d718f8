#pragma once
// A lock on one installation, held by one process at a time: a file that process keeps open
// and locked, which the operating system releases when the process ends, however it ends.
#include "platform/status.h"

#include <memory>
#include <string>

namespace olv::platform {

class HeldLock {
public:
    virtual ~HeldLock() = default;
};

// Takes the lock of the file at host path `hostPath` (created when missing) and writes `owner`
// and this process's number into it ("<owner>, processo 4242"), for the next one to read. When another process holds
// it, fails with kind Exists and, as message, what that process wrote.
Result<std::unique_ptr<HeldLock>> TakeLock(const std::string& hostPath, const std::string& owner);

} // namespace olv::platform
