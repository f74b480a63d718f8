#include "transfer/resumption.h"

#include <gtest/gtest.h>

namespace olv::transfer {
namespace {

// A client library cuts a download to the length it expects, so a block past the server's size
// comes only from a backend that does not: it is refused all the same, and the file starts over.
TEST(ResumptionTest, BytesPastTheServersSizeAreRefused) {
    struct Case {
        std::int64_t have;
        std::size_t block;
        bool taken;
    };
    const Case cases[] = {{0, 10, true}, {4, 6, true}, {0, 11, false}, {10, 1, false}, {9, 2, false}};
    for (const Case& c : cases) {
        Resumption resumption("olvaxen.zip", platform::RemoteFile{10, 1});
        std::string_view fresh;
        const Status taken = resumption.Take(std::string(c.block, 'A'), c.have, fresh);
        EXPECT_EQ(taken.ok, c.taken) << c.have << " + " << c.block;
        EXPECT_EQ(resumption.Overran(), !c.taken) << c.have << " + " << c.block;
    }
}

// The curl backend already fails a download cut short, whatever its end reply; a backend that
// trusts the server's "complete" meets this check.
TEST(ResumptionTest, AFinishedFileHasTheSizeTheServerFirstGave) {
    struct Case {
        std::int64_t size;
        std::int64_t have;
        bool whole;
    };
    const Case cases[] = {{10, 10, true}, {10, 9, false}, {10, 0, false}, {10, 11, false}, {-1, 7, true}};
    for (const Case& c : cases) {
        const Resumption resumption("olvaxen.zip", platform::RemoteFile{c.size, 1});
        EXPECT_EQ(resumption.Whole(c.have).ok, c.whole) << c.size << " / " << c.have;
    }
}

} // namespace
} // namespace olv::transfer
