#include "transfer/hash_beside.h"

#include <gtest/gtest.h>

#include <random>

namespace olv::transfer {
namespace {

std::string Bytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

std::string Direct(const std::string& bytes) {
    platform::Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.HexDigest();
}

// Fed in the pieces a network client hands over, around and across the hand-over blocks.
TEST(HashBesideTest, SameSumAsHashingDirectlyWhateverThePieces) {
    constexpr std::size_t kMiB = 1024 * 1024;
    const struct {
        std::size_t size;
        std::size_t piece;
    } cases[] = {
        {0, 1},
        {1, 1},
        {kMiB - 1, 16384},
        {kMiB, 16384},
        {kMiB + 1, 16384},
        {kMiB, kMiB},
        {3 * kMiB, 7777},
        {9 * kMiB + 5, 16384},
        {9 * kMiB + 5, 3 * kMiB + 1},
    };
    for (const auto& c : cases) {
        const std::string bytes = Bytes(c.size, static_cast<unsigned>(c.size));
        HashBeside hash;
        for (std::size_t at = 0; at < bytes.size(); at += c.piece)
            hash.Add(bytes.data() + at, std::min(c.piece, bytes.size() - at));
        EXPECT_EQ(hash.HexDigest(), Direct(bytes)) << c.size << " bytes in pieces of " << c.piece;
    }
}

// A download that starts over forgets what had arrived.
TEST(HashBesideTest, EachDigestStartsAgainFromNoBytes) {
    const std::string first = Bytes(5 * 1024 * 1024 + 3, 1), second = Bytes(2 * 1024 * 1024, 2);
    HashBeside hash;
    hash.Add(first.data(), first.size());
    EXPECT_EQ(hash.HexDigest(), Direct(first));
    hash.Add(second.data(), second.size());
    EXPECT_EQ(hash.HexDigest(), Direct(second));
    EXPECT_EQ(hash.HexDigest(), Direct(""));
}

} // namespace
} // namespace olv::transfer
