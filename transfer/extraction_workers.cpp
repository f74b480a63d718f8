#include "transfer/extraction_workers.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace olv::transfer {
namespace {

// What the workers share: the next job to take, the bytes written, and who is still at work.
class Shared {
public:
    Shared(const std::vector<FileJob>& jobs, std::size_t workers)
        : jobs_(jobs), outcomes_(jobs.size(), Status::Ok()), running_(workers) {}

    // Takes jobs until none is left.
    void Work(platform::ZipArchive& archive) {
        std::uint64_t reported = 0;
        const platform::ZipProgress progress = [&](std::uint64_t at) {
            written_ += at - reported;
            reported = at;
        };
        for (std::size_t i = next_++; i < jobs_.size(); i = next_++) {
            const FileJob& job = jobs_[i];
            reported = 0;
            outcomes_[i] = archive.Extract(job.index, job.hostFolder, job.fileName, progress);
            // An entry that failed half way counts as written, as its declared size.
            const std::uint64_t size = archive.Entries()[job.index].size;
            if (size > reported)
                written_ += size - reported;
        }
        std::lock_guard lock(mutex_);
        --running_;
        ended_.notify_all();
    }

    // Waits up to `interval` for the workers to end; whether they have.
    bool Wait(std::chrono::milliseconds interval) {
        std::unique_lock lock(mutex_);
        return ended_.wait_for(lock, interval, [this] { return running_ == 0; });
    }

    std::uint64_t Written() const { return written_; }
    std::vector<Status> TakeOutcomes() { return std::move(outcomes_); }

private:
    const std::vector<FileJob>& jobs_;
    std::vector<Status> outcomes_; // each written by the one worker that took its job
    std::atomic<std::size_t> next_{0};
    std::atomic<std::uint64_t> written_{0};
    std::mutex mutex_;
    std::condition_variable ended_;
    std::size_t running_;
};

} // namespace

std::vector<Status> ExtractOnWorkers(const std::vector<platform::ZipArchive*>& handles,
                                     const std::vector<FileJob>& jobs, std::chrono::milliseconds interval,
                                     const WorkerPump& pump) {
    Shared shared(jobs, handles.size());
    std::vector<std::thread> workers;
    workers.reserve(handles.size());
    for (const auto& handle : handles)
        workers.emplace_back([&shared, &handle] { shared.Work(*handle); });
    while (!shared.Wait(interval))
        pump(shared.Written());
    for (auto& worker : workers)
        worker.join();
    pump(shared.Written());
    return shared.TakeOutcomes();
}

Periodically::Periodically(std::function<void()> work, std::chrono::milliseconds interval)
    : work_(std::move(work)), interval_(interval), thread_([this] {
          std::unique_lock lock(mutex_);
          while (!stopped_.wait_for(lock, interval_, [this] { return stop_; })) {
              lock.unlock();
              work_();
              lock.lock();
          }
      }) {}

Periodically::~Periodically() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    thread_.join();
}

} // namespace olv::transfer
