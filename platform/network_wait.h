#pragma once
// How long an exchange with a server may wait, and what runs while it waits: a window stays
// drawn and answering, and the user or the program can stop the exchange.
#include <chrono>
#include <cstdint>
#include <functional>

namespace olv::platform {

// The longest time between two calls of NetworkWait::idle.
inline constexpr std::chrono::milliseconds kIdleInterval{100};

struct NetworkWait {
    // Opening the connection: the server's greeting and the log-in included.
    std::chrono::milliseconds connect{15000};
    // With no byte coming from the server or going to it, the exchange fails.
    std::chrono::milliseconds stall{60000};
    // The whole exchange, connection included; zero leaves it unbounded.
    std::chrono::milliseconds total{0};
    // Runs at least every kIdleInterval while the exchange waits; false stops the exchange.
    std::function<bool()> idle;
    // Fewer bytes than this per second over a whole `stall` period fail the exchange too, as a
    // server that sends one byte now and then never falls silent; zero: no lower bound.
    std::int64_t lowestBytesPerSecond = 0;
};

} // namespace olv::platform
