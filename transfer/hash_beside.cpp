#include "transfer/hash_beside.h"

#include <algorithm>

namespace olv::transfer {
namespace {

// Large enough that the hand-over costs little beside the hashing; a few of them bound the
// memory a slow hash can hold up.
constexpr std::size_t kBlockBytes = 1024 * 1024;
constexpr std::size_t kBlocksQueued = 4;

} // namespace

HashBeside::~HashBeside() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void HashBeside::Add(const char* data, std::size_t size) {
    while (size > 0) {
        if (filling_.capacity() < kBlockBytes)
            filling_.reserve(kBlockBytes);
        const std::size_t taken = std::min(size, kBlockBytes - filling_.size());
        filling_.insert(filling_.end(), data, data + taken);
        data += taken;
        size -= taken;
        if (filling_.size() == kBlockBytes)
            HandOver();
    }
}

// Queues the block being filled for the hashing thread, waiting while it is far behind.
void HashBeside::HandOver() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable())
        thread_ = std::thread([this] { Hash(); });
    changed_.wait(lock, [this] { return queued_.size() < kBlocksQueued; });
    queued_.push_back(std::move(filling_));
    filling_.clear();
    if (!spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
        filling_.clear();
    }
    changed_.notify_all();
}

void HashBeside::Hash() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !queued_.empty(); });
        if (queued_.empty())
            return;
        Block block = std::move(queued_.front());
        queued_.pop_front();
        busy_ = true;
        lock.unlock();
        hash_.Add(block.data(), block.size());
        lock.lock();
        busy_ = false;
        spare_.push_back(std::move(block));
        changed_.notify_all();
    }
}

std::string HashBeside::HexDigest() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queued_.empty() && !busy_; });
    }
    hash_.Add(filling_.data(), filling_.size());
    filling_.clear();
    return hash_.HexDigest();
}

} // namespace olv::transfer
