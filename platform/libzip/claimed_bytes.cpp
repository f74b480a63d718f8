#include "platform/libzip/claimed_bytes.h"

#include <algorithm>
#include <iterator>

namespace olv::platform::libzip {

void ClaimedBytes::BeginEntry() {
    inEntry_ = true;
    first_ = last_ = 0;
}

bool ClaimedBytes::Read(std::uint64_t offset, std::uint64_t length) {
    if (!inEntry_ || length == 0)
        return true;
    const std::uint64_t end = offset + std::min(length, UINT64_MAX - offset);
    // The claimed range that starts last before `end` is the only one that can reach into it.
    auto after = claimed_.lower_bound(end);
    if (after != claimed_.begin() && std::prev(after)->second > offset)
        return false;
    if (first_ == last_) {
        first_ = offset;
        last_ = end;
    } else {
        first_ = std::min(first_, offset);
        last_ = std::max(last_, end);
    }
    return true;
}

void ClaimedBytes::EndEntry() {
    inEntry_ = false;
    if (first_ == last_)
        return;
    std::uint64_t start = first_;
    std::uint64_t end = last_;
    // Ranges that touch the new one become one with it.
    auto at = claimed_.upper_bound(start);
    if (at != claimed_.begin() && std::prev(at)->second >= start)
        --at;
    while (at != claimed_.end() && at->first <= end) {
        start = std::min(start, at->first);
        end = std::max(end, at->second);
        at = claimed_.erase(at);
    }
    claimed_.emplace(start, end);
}

} // namespace olv::platform::libzip
