#include "platform/replacing_file.h"

#include "platform/posix/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace olv::platform {
namespace {

constexpr std::size_t kGathered = 1024 * 1024;
constexpr std::size_t kDirect = 32 * 1024;
// Started on its way to the disk in pieces of this size: large enough for the disk to write
// them in long runs, small enough that the last one costs little at the end.
constexpr std::int64_t kWriteBehindBytes = 8 * 1024 * 1024;
// Up to this many waiting files, each is synced on its own (all at once, a thread each); from
// there on, one sync of the file system costs less than so many threads and commits.
constexpr std::size_t kSyncedEachUpTo = 32;

Status FromErrno() {
    return posix::ErrnoStatus(errno);
}

Status WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return FromErrno();
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return Status::Ok();
}

// ".<name>.<n>.olv-temp" beside the target; long names are cut so the result stays a valid name.
std::string TemporaryName(const std::string& target, unsigned attempt) {
    // One generator per thread: extraction workers create files at the same time.
    thread_local std::minstd_rand numbers(std::random_device{}());
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "/." + name.substr(0, 120) + "." + std::to_string(numbers()) + std::to_string(attempt) +
           kTemporarySuffix;
}

// Moves a finished file over its target, calling `beforeReplacing` first when there is one.
// Replacing a file by rename makes ext4 write the new data out at once, which costs a package
// of thousands of small files dearly; swapping the two names does not, and is just as atomic:
// the target is the old file or the new one at every instant. The old file, now under the
// temporary name, is then removed.
int Replace(const std::string& from, const std::string& to, const std::function<bool()>& beforeReplacing) {
    struct stat target {};
#if defined(RENAME_NOREPLACE) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno == EEXIST && ::lstat(to.c_str(), &target) == 0 && !S_ISDIR(target.st_mode)) {
        if (!beforeReplacing())
            return -1;
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
            ::unlink(from.c_str());
            return 0;
        }
        return ::rename(from.c_str(), to.c_str());
    }
    if (errno == EEXIST) // a folder of that name, which rename refuses in its own words
        return ::rename(from.c_str(), to.c_str());
#endif
    if (::lstat(to.c_str(), &target) == 0 && !beforeReplacing())
        return -1;
    return ::rename(from.c_str(), to.c_str());
}

constexpr int kNameTaken = 1;

// Gives a finished file its name when no file has it (0); kNameTaken when a file has it; -1
// on failure, with errno set.
int TakeFreeName(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    struct stat target {};
    if (::lstat(to.c_str(), &target) != 0)
        return errno == ENOENT ? ::rename(from.c_str(), to.c_str()) : -1;
    // A folder of that name: rename refuses it in its own words.
    return S_ISDIR(target.st_mode) ? ::rename(from.c_str(), to.c_str()) : kNameTaken;
}

// Writes out the data of every file of the file system that holds `path`, with one journal
// commit: for many files far cheaper than a sync each.
bool SyncFileSystem([[maybe_unused]] const std::string& path) {
#if defined(__linux__)
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
#else
    return false;
#endif
}

// Writes a closed file's data out: a descriptor of any kind on the file serves.
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// Syncs the closed files `paths` all at once, on as many threads (up to kSyncedEachUpTo): the
// file system commits syncs that come together in one go, where one after the other each
// waits for a commit of its own. The outcome of each.
std::vector<Status> SyncTogether(const std::vector<std::string>& paths) {
    std::vector<Status> outcomes(paths.size(), Status::Ok());
    const auto sync = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < paths.size(); i += step) {
            if (!SyncFile(paths[i]))
                outcomes[i] = FromErrno();
        }
    };
    const std::size_t threads = std::max<std::size_t>(1, std::min(paths.size(), kSyncedEachUpTo));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(sync, t, threads);
    sync(0, threads);
    for (auto& helper : helpers)
        helper.join();
    return outcomes;
}

// Starts a closed file's data on its way to the disk without waiting for it; Publish syncs
// and reports.
void StartWriting([[maybe_unused]] const std::string& path) {
#if defined(SYNC_FILE_RANGE_WRITE)
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
#endif
}

// Gives a finished file its name only when no file has it: in one step where the file system
// can, else as a second link, which fails just the same when the name is taken.
int PublishNew(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    if (::link(from.c_str(), to.c_str()) != 0)
        return -1;
    ::unlink(from.c_str());
    return 0;
}

} // namespace

Status ReplacingFile::Create(const std::string& target, const FileStamp& stamp) {
    Discard();
    // Created with the final permissions, which the umask trims as for any new file.
    const mode_t mode = stamp.executable ? 0777 : 0666;
    const auto setPermissions = [&stamp](int fd) {
        return !stamp.permissions || ::fchmod(fd, static_cast<mode_t>(*stamp.permissions & 07777)) == 0;
    };
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(target, attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return FromErrno();
        if (!setPermissions(fd)) {
            const Status failed = FromErrno();
            ::close(fd);
            ::unlink(name.c_str());
            return failed;
        }
        handle_ = fd;
        written_ = writtenBehind_ = 0;
        target_ = target;
        temporary_ = std::move(name);
        stamp_ = stamp;
        return Status::Ok();
    }
    return FromErrno();
}

Status ReplacingFile::Write(const char* data, std::size_t size) {
    if (pending_.empty() && size >= kDirect)
        return WrittenOut(WriteAll(static_cast<int>(handle_), data, size), size);
    pending_.insert(pending_.end(), data, data + size);
    return pending_.size() >= kGathered ? Flush() : Status::Ok();
}

Status ReplacingFile::Flush() {
    const Status written = WriteAll(static_cast<int>(handle_), pending_.data(), pending_.size());
    const std::size_t size = pending_.size();
    pending_.clear();
    return WrittenOut(written, size);
}

// Counts what reached the file and, for a file written behind, starts the data written since
// the last piece on its way to the disk without waiting for it.
Status ReplacingFile::WrittenOut(Status written, std::size_t size) {
    written_ += static_cast<std::int64_t>(size);
#if defined(SYNC_FILE_RANGE_WRITE)
    if (written && writeBehind_ && written_ - writtenBehind_ >= kWriteBehindBytes) {
        (void)::sync_file_range(static_cast<int>(handle_), writtenBehind_, written_ - writtenBehind_,
                                SYNC_FILE_RANGE_WRITE); // only a head start: the commit's sync reports
        writtenBehind_ = written_;
    }
#endif
    return written;
}

Status ReplacingFile::Commit() {
    return Finish(Sync::Never, Publish::Replace);
}

Status ReplacingFile::CommitDurably(Publish publish) {
    return Finish(Sync::Always, publish);
}

Status ReplacingFile::CommitSafe() {
    return Finish(Sync::BeforeReplacing, Publish::Replace);
}

Status ReplacingFile::CommitOrWait(Replacements& later, std::size_t key) {
    return Finish(Sync::Later, Publish::Replace, &later, key);
}

Status ReplacingFile::Finish(Sync sync, Publish publish, Replacements* later, std::size_t key) {
    const int fd = static_cast<int>(handle_);
    Status result = Flush();
    if (result && stamp_.modified) {
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*stamp_.modified), 0}};
        if (::futimens(fd, times) != 0)
            result = FromErrno();
    }
    // A file system that delays its writes may tell of a full disk only here.
    if (result && sync == Sync::Always && ::fsync(fd) != 0)
        result = FromErrno();
    if (!result) {
        Discard();
        return result;
    }
    handle_ = -1;
    // Only a file that takes an older one's place waits for its data: the older file is what
    // a power cut would otherwise cost.
    const auto beforeReplacing = [this, sync] { return sync != Sync::BeforeReplacing || SyncFile(temporary_); };
    int published = ::close(fd) != 0 ? -1 : 0;
    if (published == 0 && publish == Publish::KeepExisting)
        published = PublishNew(temporary_, target_);
    else if (published == 0 && sync == Sync::Later)
        published = TakeFreeName(temporary_, target_);
    else if (published == 0)
        published = Replace(temporary_, target_, beforeReplacing);
    if (published == kNameTaken) {
        later->Add(key, std::move(temporary_), target_);
        temporary_.clear();
        return Status::Ok();
    }
    if (published != 0) {
        result = FromErrno();
        ::unlink(temporary_.c_str());
    }
    temporary_.clear();
    return result;
}

Replacements::~Replacements() {
    for (const Waiting& waiting : waiting_)
        ::unlink(waiting.temporary.c_str());
}

// Only the waiting files' own data is started: a sync of the whole file system would also wait
// for whatever else the machine is writing, which on a busy disk costs more than the extraction.
void Replacements::WriteOut() {
    std::vector<std::string> starting;
    {
        std::lock_guard lock(mutex_);
        for (; writtenOut_ < waiting_.size(); ++writtenOut_)
            starting.push_back(waiting_[writtenOut_].temporary);
    }
    for (const std::string& temporary : starting)
        StartWriting(temporary);
}

std::vector<std::pair<std::size_t, Status>> Replacements::Publish(unsigned threads) {
    std::vector<Waiting> waiting;
    {
        std::lock_guard lock(mutex_);
        waiting.swap(waiting_);
        writtenOut_ = 0;
    }
    std::vector<std::pair<std::size_t, Status>> outcomes;
    if (waiting.empty())
        return outcomes;
    // In the order of their keys, whoever added them: of two files for one name the later wins.
    std::stable_sort(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) { return a.key < b.key; });
    // A few files (a repair's) are synced each: a sync of the whole file system would also
    // wait for whatever else the machine has written. Where it cannot be synced at once (or it
    // tells of an error), each file is too, so that the error lands on its own file.
    const bool allSynced = waiting.size() > kSyncedEachUpTo && SyncFileSystem(waiting.front().temporary);
    std::vector<Status> synced(waiting.size(), Status::Ok());
    if (!allSynced) {
        std::vector<std::string> temporaries;
        for (const Waiting& file : waiting)
            temporaries.push_back(file.temporary);
        synced = SyncTogether(temporaries);
    }
    outcomes.resize(waiting.size());
    // Each rename frees the older file's blocks, which takes a while; on several threads when
    // the names are all different, so that the order does not matter.
    const auto publish = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < waiting.size(); i += step) {
            const Waiting& file = waiting[i];
            Status result = synced[i];
            // The data is on the disk: a plain rename costs no write of it, and removes the
            // older file in the same step.
            if (result && ::rename(file.temporary.c_str(), file.target.c_str()) != 0)
                result = FromErrno();
            if (!result)
                ::unlink(file.temporary.c_str());
            outcomes[i] = {file.key, std::move(result)};
        }
    };
    threads = static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, waiting.size()));
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(publish, t, threads);
    publish(0, threads);
    for (auto& helper : helpers)
        helper.join();
    return outcomes;
}

Status FlushFolder(const std::string& hostFolder) {
    const int fd = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FromErrno();
    const bool synced = ::fsync(fd) == 0;
    const Status result = synced ? Status::Ok() : FromErrno();
    ::close(fd);
    return result;
}

std::vector<Status> FlushFolders(const std::vector<std::string>& hostFolders) {
    return SyncTogether(hostFolders);
}

void ReplacingFile::Discard() {
    pending_.clear();
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
    handle_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace olv::platform
