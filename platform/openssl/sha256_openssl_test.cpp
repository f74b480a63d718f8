#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace olv::platform {
namespace {

struct Case {
    std::string input;
    std::string digest;
};

// Known answers; the long one crosses the 64-byte blocks in pieces of uneven size.
TEST(Sha256Test, KnownDigests) {
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        Sha256 hash;
        for (std::size_t at = 0; at < c.input.size(); at += 997)
            hash.Add(c.input.data() + at, std::min<std::size_t>(997, c.input.size() - at));
        EXPECT_EQ(hash.HexDigest(), c.digest) << c.input.substr(0, 10);
    }
}

TEST(Sha256Test, StartsAgainAfterADigest) {
    Sha256 hash;
    hash.Add("xyz", 3);
    (void)hash.HexDigest();
    hash.Add("abc", 3);
    EXPECT_EQ(hash.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
} // namespace olv::platform
