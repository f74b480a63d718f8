#pragma once
// A file written under a temporary name beside its target, which it replaces in one step
// once complete; until then an older file of that name stays as it was. Used by the
// backends that write downloads, extracted entries and every file they replace or create.
#include "platform/status.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olv::platform {

struct FileStamp {
    bool executable = false;
    std::optional<std::int64_t> modified; // seconds since 1970-01-01 UTC
    // Unix permission bits to give the file as they are (the file of a name being replaced
    // keeps its own); without them a new file gets the usual ones.
    std::optional<std::uint32_t> permissions;
};

// How a finished file takes its name.
enum class Publish {
    Replace,     // over a file of that name, if any
    KeepExisting // only when the name is free; a file of that name stays and the commit fails (Exists)
};

class Replacements;

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { Discard(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file in the folder of host path `target`; an object may be
    // used for one file after the other.
    Status Create(const std::string& target, const FileStamp& stamp = {});
    Status Write(const char* data, std::size_t size);
    // For a large file that will reach the disk before it takes its name (CommitSafe over an
    // older file): its data is started on its way to the disk while more is written, so that
    // the sync at the end has little left. Where the system cannot, nothing changes.
    void WriteBehind() { writeBehind_ = true; }
    // Closes the temporary file and moves it over the target. For the many files of a
    // download or an extraction: the data may still be on its way to the disk.
    Status Commit();
    // For the files someone relies on (settings, shortcuts, the saved log): the data reaches
    // the disk first, and a failure on the way, a full disk among them, leaves the target as
    // it was, or absent.
    Status CommitDurably(Publish publish);
    // For extracted programs and downloaded packages: a file that takes an older file's name
    // reaches the disk first, so a power cut leaves the older file or the whole new one; a new
    // name is given at once. The names themselves last once FlushFolder has run, one call for
    // all the files of a folder.
    Status CommitSafe();
    // CommitSafe for the many files of an extraction: a new name is given at once; a name an
    // older file holds waits in `later`, under `key`, so that the data of all such files
    // reaches the disk in one go.
    Status CommitOrWait(Replacements& later, std::size_t key);
    // Removes the temporary file; the target is left alone.
    void Discard();

private:
    Status Flush();
    Status WrittenOut(Status written, std::size_t size);
    enum class Sync { Never, Always, BeforeReplacing, Later };
    Status Finish(Sync sync, Publish publish, Replacements* later = nullptr, std::size_t key = 0);

    std::intptr_t handle_ = -1;
    std::string target_;
    std::string temporary_;
    FileStamp stamp_;
    // Small pieces (a network client hands over 16 KiB at a time) are gathered into larger
    // writes; large ones go straight to the file.
    std::vector<char> pending_;
    bool writeBehind_ = false;
    std::int64_t written_ = 0;       // bytes written to the temporary file
    std::int64_t writtenBehind_ = 0; // of which started on their way to the disk
};

// Files written in full that wait to replace older ones. Their data reaches the disk in one
// go (for many files one sync of the file system where there is one, not one per file: each
// costs a journal commit), and only then do they take their names. May be filled from several
// threads.
class Replacements {
public:
    Replacements() = default;
    // Removes the files that never took their names.
    ~Replacements();
    Replacements(const Replacements&) = delete;
    Replacements& operator=(const Replacements&) = delete;

    // Gives every waiting file its name once the data of all is on the disk, in the order of
    // their keys, or on `threads` threads when no two files are for the same name; the
    // outcome of each, with its key.
    std::vector<std::pair<std::size_t, Status>> Publish(unsigned threads = 1);
    // Starts the data of the files that came to wait since the last call on its way to the
    // disk, while more are written: what Publish then has left to write is little.
    void WriteOut();

private:
    friend class ReplacingFile;
    struct Waiting {
        std::size_t key;
        std::string temporary;
        std::string target;
    };
    void Add(std::size_t key, std::string temporary, std::string target) {
        std::lock_guard lock(mutex_);
        waiting_.push_back({key, std::move(temporary), std::move(target)});
    }

    std::mutex mutex_;
    std::vector<Waiting> waiting_;
    std::size_t writtenOut_ = 0; // the first waiting files, whose data WriteOut has started
};

// Makes the names given in the host folder `hostFolder` so far last through a power cut.
Status FlushFolder(const std::string& hostFolder);
// FlushFolder for each of `hostFolders` at once: the disk takes flushes that come together as
// one, where one after the other each waits behind whatever else the machine writes. The
// outcome of each, in order.
std::vector<Status> FlushFolders(const std::vector<std::string>& hostFolders);

// Every temporary file ends so, which tells them from the files of anyone else.
inline constexpr const char kTemporarySuffix[] = ".olv-temp";

// Removes the temporary files a run of this program left under the host folder `hostFolder`
// and its subfolders (a run killed before it could remove them); how many it removed. Only
// while no other run can be writing there.
std::size_t RemoveLeftTemporaries(const std::string& hostFolder);

} // namespace olv::platform
