#include "platform/while_pumping.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace olv::platform {

void WhilePumping(const std::function<void()>& work, std::chrono::milliseconds interval,
                  const std::function<void()>& pump) {
    // Events that came before the work (a stop among them) are seen before it starts.
    pump();
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    // What the work throws reaches the caller, as it would have with the work on its thread.
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    });
    for (;;) {
        std::unique_lock lock(mutex);
        if (ended.wait_for(lock, interval, [&] { return done; }))
            break;
        lock.unlock();
        pump();
    }
    worker.join();
    // What follows may wait a whole interval before its own first pump: the clock starts here.
    pump();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace olv::platform
