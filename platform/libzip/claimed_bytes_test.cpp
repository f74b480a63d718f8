#include "platform/libzip/claimed_bytes.h"

#include <gtest/gtest.h>

namespace olv::platform::libzip {
namespace {

// Two entries read: [26, 140) by the first, header and data; [140, 150) by the second.
ClaimedBytes TwoEntriesRead() {
    ClaimedBytes claims;
    EXPECT_TRUE(claims.Read(0, 1000)); // the directory, outside any entry
    claims.BeginEntry();
    EXPECT_TRUE(claims.Read(26, 4));
    EXPECT_TRUE(claims.Read(40, 100));
    EXPECT_TRUE(claims.Read(40, 100)); // again: still its own
    claims.EndEntry();
    claims.BeginEntry();
    EXPECT_TRUE(claims.Read(140, 10)); // right after the first: no overlap
    claims.EndEntry();
    return claims;
}

TEST(ClaimedBytesTest, AnEntryMayReadOnlyBytesNoEarlierEntryReadFrom) {
    struct Case {
        std::uint64_t offset, length;
        bool allowed;
    } const cases[] = {
        {0, 26, true},  {0, 27, false},    {30, 4, false}, {149, 1, false},
        {150, 5, true}, {10, 1000, false}, {100, 0, true}, {UINT64_MAX - 1, 10, true},
    };
    for (const auto& c : cases) {
        ClaimedBytes claims = TwoEntriesRead();
        claims.BeginEntry();
        EXPECT_EQ(claims.Read(c.offset, c.length), c.allowed) << c.offset << "+" << c.length;
    }
}

TEST(ClaimedBytesTest, OutsideAnEntryEverythingMayBeRead) {
    ClaimedBytes claims = TwoEntriesRead();
    EXPECT_TRUE(claims.Read(0, 1000));
}

} // namespace
} // namespace olv::platform::libzip
