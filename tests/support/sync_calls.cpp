/*
 * Interposes the C library's flush and rename calls. Each exported function here shadows the
 * library symbol, notes a short text of the call, then forwards to the next definition that
 * dlsym(RTLD_NEXT) finds. The notes live in file-scope vectors guarded by one mutex, and they fill
 * only while a SyncCalls object has noting switched on. The constructor clears the notes, and Stop
 * switches noting off and returns them. The calls and callers vectors grow in step, so index i of
 * one belongs with index i of the other, and FlushesOnThisThread relies on that.
 */
#include "tests/support/sync_calls.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

std::mutex noted;
bool noting = false;
std::vector<std::string> calls;
std::vector<std::thread::id> callers; // of each call

// Resolves the descriptor to its file name through the /proc/self/fd link, keeping only the last
// path component, or "?" when the link cannot be read. readlink adds no terminator, so the length
// it returns bounds the string.
std::string NameOf(int fd) {
    char target[4096];
    const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return size > 0 ? std::filesystem::path(std::string(target, static_cast<std::size_t>(size))).filename().string()
                    : "?";
}

std::string Base(const char* path) {
    return std::filesystem::path(path).filename().string();
}

// Both vectors are pushed under the same lock so their indexes stay paired.
void Note(const std::string& call) {
    std::lock_guard lock(noted);
    if (noting) {
        calls.push_back(call);
        callers.push_back(std::this_thread::get_id());
    }
}

// RTLD_NEXT finds the definition after this one in lookup order, so a wrapper reaches the
// library's function rather than calling itself.
template <typename F> F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
    Note("flush " + NameOf(fd));
    return Real<int (*)(int)>("fsync")(fd);
}

extern "C" int fdatasync(int fd) {
    Note("flush " + NameOf(fd));
    return Real<int (*)(int)>("fdatasync")(fd);
}

extern "C" int syncfs(int fd) {
    Note("flush all");
    return Real<int (*)(int)>("syncfs")(fd);
}

extern "C" int rename(const char* from, const char* to) {
    Note("name " + Base(from) + " -> " + Base(to));
    return Real<int (*)(const char*, const char*)>("rename")(from, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    // The real call runs first because whether anything is noted depends on its result.
    const int result =
        Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to, flags);
    if (result == 0) // a refused try (the name was taken) gave no name
        Note("name " + Base(from) + " -> " + Base(to));
    return result;
}

namespace olv::test {

SyncCalls::SyncCalls() : creator_(std::this_thread::get_id()) {
    std::lock_guard lock(noted);
    calls.clear();
    callers.clear();
    noting = true;
}

std::vector<std::string> SyncCalls::FlushesOnThisThread() const {
    std::lock_guard lock(noted);
    std::vector<std::string> flushes;
    // Walks both vectors together and keeps the records made by the creating thread whose text
    // starts with "flush"; rfind at position 0 is a prefix test.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (callers[i] == creator_ && calls[i].rfind("flush", 0) == 0)
            flushes.push_back(calls[i]);
    }
    return flushes;
}

std::vector<std::string> SyncCalls::Stop() {
    std::lock_guard lock(noted);
    noting = false;
    return calls;
}

// Walks `seen` in order, remembering whether a matching flush came earlier, and answers at the
// first rename whose target is `name`. Example: {"flush .a.tmp", "name .a.tmp -> a"} with name
// "a": the flush starts with "flush ." and contains "a", so flushed is true when the rename is
// reached. The match is a substring match, so any flushed dot-name that contains `name` counts.
bool FlushedBeforeNamed(const std::vector<std::string>& seen, const std::string& name) {
    bool flushed = false;
    for (const std::string& call : seen) {
        if (call == "flush all" || (call.rfind("flush .", 0) == 0 && call.find(name) != std::string::npos))
            flushed = true;
        if (call.rfind("name ", 0) == 0 && call.ends_with("-> " + name))
            return flushed;
    }
    ADD_FAILURE() << name << " never took its name: " << ::testing::PrintToString(seen);
    return false;
}

} // namespace olv::test
