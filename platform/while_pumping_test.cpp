#include "platform/while_pumping.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace olv::platform {
namespace {

// The work ends only once the window's events have run a few times: it returns at all only if
// they run while it goes on.
TEST(WhilePumpingTest, EventsRunWhileTheWorkWaits) {
    std::atomic<int> pumps{0};
    bool worked = false;
    WhilePumping(
        [&] {
            while (pumps < 3)
                std::this_thread::yield();
            worked = true;
        },
        std::chrono::milliseconds(1), [&] { ++pumps; });
    EXPECT_TRUE(worked);
    EXPECT_GE(pumps, 3);
}

TEST(WhilePumpingTest, EventsAlreadyWaitingRunBeforeTheWork) {
    std::atomic<int> pumps{0};
    int pumpsSeenByWork = -1;
    WhilePumping([&] { pumpsSeenByWork = pumps; }, std::chrono::milliseconds(1000), [&] { ++pumps; });
    EXPECT_EQ(pumpsSeenByWork, 1);
}

// A short work between two long intervals: the events are run again as it ends, so that what
// the caller does next (often another wait) does not add its own interval to this one.
TEST(WhilePumpingTest, EventsRunAgainOnceTheWorkHasEnded) {
    int pumps = 0;
    WhilePumping([] {}, std::chrono::milliseconds(1000), [&] { ++pumps; });
    EXPECT_EQ(pumps, 2);
}

// The work's exception reaches the caller once the work has ended, as it would have with the
// work on the caller's thread (a button's action shows it in a box).
TEST(WhilePumpingTest, WhatTheWorkThrowsReachesTheCaller) {
    int pumps = 0;
    EXPECT_THROW(
        WhilePumping([] { throw std::runtime_error("disco"); }, std::chrono::milliseconds(1000), [&] { ++pumps; }),
        std::runtime_error);
    EXPECT_EQ(pumps, 2);
}

} // namespace
} // namespace olv::platform
