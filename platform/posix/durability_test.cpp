// What reaches the disk before a name does: the calls that flush data and those that give
// names, in the order the program makes them, on a real file system under the build tree
// (tmpfs would accept any order). The test program's own fsync, syncfs and renames stand in
// front of the C library's and note each call before passing it on.
#include "platform/replacing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::mutex noted;
bool noting = false;
std::vector<std::string> calls;

std::string NameOf(int fd) {
    char target[4096];
    const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return size > 0 ? std::filesystem::path(std::string(target, static_cast<std::size_t>(size))).filename().string()
                    : "?";
}

std::string Base(const char* path) {
    return std::filesystem::path(path).filename().string();
}

void Note(const std::string& call) {
    std::lock_guard lock(noted);
    if (noting)
        calls.push_back(call);
}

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
    const int result =
        Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to, flags);
    if (result == 0) // a refused try (the name was taken) gave no name
        Note("name " + Base(from) + " -> " + Base(to));
    return result;
}

namespace olv::platform {
namespace {

namespace fs = std::filesystem;

class DurabilityTest : public ::testing::Test {
protected:
    DurabilityTest() {
        fs::create_directories(folder);
        std::ofstream(folder / "velho.dll") << "versão anterior";
    }
    ~DurabilityTest() override {
        Stop();
        fs::remove_all(folder);
    }
    void Start() {
        std::lock_guard lock(noted);
        calls.clear();
        noting = true;
    }
    std::vector<std::string> Stop() {
        std::lock_guard lock(noted);
        noting = false;
        return calls;
    }
    std::string Target(const std::string& name) const { return (folder / name).string(); }

    // Whether, among `seen`, the data of the file named `name` was flushed (its own flush or
    // one of the whole file system) before a name was given to it.
    static bool FlushedBeforeNamed(const std::vector<std::string>& seen, const std::string& name) {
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

    fs::path folder = fs::path(OLV_BINARY_DIR) / ("durabilidade-" + std::to_string(::getpid()));
};

Status Written(ReplacingFile& file, const std::string& target, const std::string& bytes) {
    if (Status created = file.Create(target); !created)
        return created;
    return file.Write(bytes.data(), bytes.size());
}

TEST_F(DurabilityTest, AFileSomeoneReliesOnIsOnTheDiskBeforeItTakesItsName) {
    for (const std::string name : {"velho.dll", "novo.ini"}) {
        ReplacingFile file;
        ASSERT_TRUE(Written(file, Target(name), "conteúdo"));
        Start();
        ASSERT_TRUE(file.CommitDurably(Publish::Replace));
        const auto seen = Stop();
        EXPECT_TRUE(FlushedBeforeNamed(seen, name)) << ::testing::PrintToString(seen);
    }
}

TEST_F(DurabilityTest, APackageThatReplacesAnOlderOneIsOnTheDiskFirst) {
    ReplacingFile file;
    ASSERT_TRUE(Written(file, Target("velho.dll"), "nova versão"));
    Start();
    ASSERT_TRUE(file.CommitSafe());
    const auto seen = Stop();
    EXPECT_TRUE(FlushedBeforeNamed(seen, "velho.dll")) << ::testing::PrintToString(seen);
}

// The files of an extraction that wait to replace older ones: their data reaches the disk
// before any of them takes its name.
TEST_F(DurabilityTest, WaitingFilesOfAnExtractionAreOnTheDiskBeforeTheirNames) {
    std::ofstream(folder / "outro.dll") << "anterior";
    Replacements later;
    std::vector<std::unique_ptr<ReplacingFile>> files;
    for (const std::string name : {"velho.dll", "outro.dll"}) {
        files.push_back(std::make_unique<ReplacingFile>());
        ASSERT_TRUE(Written(*files.back(), Target(name), "nova " + name));
        ASSERT_TRUE(files.back()->CommitOrWait(later, files.size()));
    }
    Start();
    const auto outcomes = later.Publish();
    const auto seen = Stop();
    ASSERT_EQ(outcomes.size(), 2u);
    for (const auto& [key, status] : outcomes)
        EXPECT_TRUE(status) << status.message;
    EXPECT_TRUE(FlushedBeforeNamed(seen, "velho.dll")) << ::testing::PrintToString(seen);
    EXPECT_TRUE(FlushedBeforeNamed(seen, "outro.dll")) << ::testing::PrintToString(seen);
}

} // namespace
} // namespace olv::platform
