// Run with a libcurl that takes half a second to load found first (tests/standins).
#include "platform/curl/curl_driver.h"

#include <gtest/gtest.h>

namespace olv::platform::curl {
namespace {

// The first exchange opens the library: the window's events (the wait's idle work) keep running
// meanwhile, and once it is open no exchange waits for it again.
TEST(CurlOpeningTest, TheIdleWorkRunsWhileTheLibraryOpensAndOnlyThen) {
    int idles = 0;
    NetworkWait wait;
    wait.idle = [&idles] {
        ++idles;
        return true;
    };
    { CurlDriver first(wait); }
    EXPECT_GE(idles, 5);
    idles = 0;
    { CurlDriver second(wait); }
    EXPECT_EQ(idles, 0);
}

} // namespace
} // namespace olv::platform::curl
