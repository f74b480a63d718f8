#pragma once
// The SHA-256 of a download, computed on a thread of its own while the bytes arrive: the thread
// that receives them only copies them, so hashing does not slow the transfer nor the window's
// events it runs between. The sum itself is the system library's (platform/sha256.h).
#include "platform/sha256.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace olv::transfer {

class HashBeside {
public:
    HashBeside() = default;
    ~HashBeside();
    HashBeside(const HashBeside&) = delete;
    HashBeside& operator=(const HashBeside&) = delete;

    void Add(const char* data, std::size_t size);
    // The digest of every byte added so far, as platform::Sha256 gives it; starts again from no bytes.
    std::string HexDigest();

private:
    using Block = std::vector<char>;
    void HandOver();
    void Hash();

    platform::Sha256 hash_; // used by the hashing thread, and by the caller only while it waits for nothing
    Block filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> queued_;
    std::vector<Block> spare_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace olv::transfer
