#pragma once
// Work that waits on the disk or the loader, run beside a caller that must keep answering.
#include <chrono>
#include <functional>

namespace olv::platform {

// Runs `work` on another thread while the calling thread calls `pump` once before it starts,
// then at least every `interval`, and once when it has ended: for waits that may be long.
void WhilePumping(const std::function<void()>& work, std::chrono::milliseconds interval,
                  const std::function<void()>& pump);

} // namespace olv::platform
