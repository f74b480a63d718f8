#pragma once
// The calls that flush data to the disk and those that give files their names, in the order the
// program makes them. A test program that uses this stands in front of the C library's fsync,
// fdatasync, syncfs, rename and renameat2, and notes each call before passing it on.
#include <string>
#include <thread>
#include <vector>

namespace olv::test {

class SyncCalls {
public:
    // Notes calls from now on, until Stop.
    SyncCalls();
    ~SyncCalls() { Stop(); }
    SyncCalls(const SyncCalls&) = delete;
    SyncCalls& operator=(const SyncCalls&) = delete;

    // The calls seen: "flush <file name>", "flush all" (the file system at once) and
    // "name <from> -> <to>" (file names only).
    std::vector<std::string> Stop();

    // The flushes noted so far that the thread which made this object made itself: where that
    // thread is a window's, each is a wait on the disk with the window frozen.
    std::vector<std::string> FlushesOnThisThread() const;

private:
    std::thread::id creator_;
};

// Whether, among `seen`, the data of the file named `name` was flushed (its own flush or one of
// the whole file system) before a name was given to it; a failure when it never took the name.
bool FlushedBeforeNamed(const std::vector<std::string>& seen, const std::string& name);

} // namespace olv::test
