// A shared library that defines nothing and takes half a second to load: put where a system
// library is looked for, it stands for that library read from a busy disk.
#include <chrono>
#include <thread>

namespace {
[[gnu::constructor]] void LoadSlowly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}
} // namespace
