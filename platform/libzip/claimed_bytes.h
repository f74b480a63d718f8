#pragma once
// The bytes of an archive that the entries extracted so far were read from. Each entry has
// data of its own; entries made to share data (one compressed stream behind several names)
// turn a small archive into a disk-filling one, and are refused.
#include <cstdint>
#include <map>

namespace olv::platform::libzip {

class ClaimedBytes {
public:
    // Reads from now on are the entry's own, up to EndEntry.
    void BeginEntry();
    // Whether the bytes [offset, offset + length) may be read: always outside an entry (the
    // directory), else when no earlier entry was read from any of them.
    bool Read(std::uint64_t offset, std::uint64_t length);
    // The bytes the entry was read from are its own from now on.
    void EndEntry();

private:
    std::map<std::uint64_t, std::uint64_t> claimed_; // start -> end of disjoint ranges
    bool inEntry_ = false;
    std::uint64_t first_ = 0; // the current entry's range [first_, last_)
    std::uint64_t last_ = 0;
};

} // namespace olv::platform::libzip
