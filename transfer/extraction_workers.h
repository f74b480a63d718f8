#pragma once
// The file entries of one archive extracted on several threads, each through a handle of its
// own, while the calling thread keeps the window alive.
#include "platform/zip.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace olv::transfer {

// One file entry to write, its place already found.
struct FileJob {
    std::size_t index = 0; // in the archive's directory
    std::string hostFolder;
    std::string fileName;
};

// Called on the calling thread now and then with the bytes written so far.
using WorkerPump = std::function<void(std::uint64_t written)>;

// Extracts `jobs` on one thread per handle of `handles`, each taking the next job in archive
// order, and returns each job's outcome in the order of `jobs`. Meanwhile the calling thread
// calls `pump` at least every `interval`, and once more when all is written.
std::vector<Status> ExtractOnWorkers(const std::vector<platform::ZipArchive*>& handles,
                                     const std::vector<FileJob>& jobs, std::chrono::milliseconds interval,
                                     const WorkerPump& pump);

// Runs `work` on a thread of its own every `interval` for as long as the object lives.
class Periodically {
public:
    Periodically(std::function<void()> work, std::chrono::milliseconds interval);
    ~Periodically();
    Periodically(const Periodically&) = delete;
    Periodically& operator=(const Periodically&) = delete;

private:
    std::function<void()> work_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace olv::transfer
