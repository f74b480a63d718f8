// What reaches the disk before a name does: the calls that flush data and those that give
// names, in the order the program makes them, on a real file system under the build tree
// (tmpfs would accept any order), noted by test::SyncCalls.
#include "platform/replacing_file.h"

#include "tests/support/sync_calls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace olv::platform {
namespace {

namespace fs = std::filesystem;

class DurabilityTest : public ::testing::Test {
protected:
    DurabilityTest() {
        fs::create_directories(folder);
        std::ofstream(folder / "velho.dll") << "versão anterior";
    }
    ~DurabilityTest() override { fs::remove_all(folder); }
    std::string Target(const std::string& name) const { return (folder / name).string(); }

    fs::path folder = fs::path(OLV_BINARY_DIR) / ("durabilidade-" + std::to_string(::getpid()));
};

Status Written(ReplacingFile& file, const std::string& target, const std::string& bytes) {
    if (Status created = file.Create(target); !created)
        return created;
    return file.Write(bytes.data(), bytes.size());
}

using test::FlushedBeforeNamed;

TEST_F(DurabilityTest, AFileSomeoneReliesOnIsOnTheDiskBeforeItTakesItsName) {
    for (const std::string name : {"velho.dll", "novo.ini"}) {
        ReplacingFile file;
        ASSERT_TRUE(Written(file, Target(name), "conteúdo"));
        test::SyncCalls noted;
        ASSERT_TRUE(file.CommitDurably(Publish::Replace));
        const auto seen = noted.Stop();
        EXPECT_TRUE(FlushedBeforeNamed(seen, name)) << ::testing::PrintToString(seen);
    }
}

TEST_F(DurabilityTest, APackageThatReplacesAnOlderOneIsOnTheDiskFirst) {
    ReplacingFile file;
    ASSERT_TRUE(Written(file, Target("velho.dll"), "nova versão"));
    test::SyncCalls noted;
    ASSERT_TRUE(file.CommitSafe());
    const auto seen = noted.Stop();
    EXPECT_TRUE(FlushedBeforeNamed(seen, "velho.dll")) << ::testing::PrintToString(seen);
}

// The files of an extraction that wait to replace older ones: their data reaches the disk
// before any of them takes its name, whether they are a repair's few or an update's many.
TEST_F(DurabilityTest, WaitingFilesOfAnExtractionAreOnTheDiskBeforeTheirNames) {
    for (const std::size_t count : {std::size_t{2}, std::size_t{100}}) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            names.push_back("programa" + std::to_string(i) + ".dll");
            std::ofstream(folder / names.back()) << "anterior";
        }
        Replacements later;
        std::vector<std::unique_ptr<ReplacingFile>> files;
        for (const std::string& name : names) {
            files.push_back(std::make_unique<ReplacingFile>());
            ASSERT_TRUE(Written(*files.back(), Target(name), "nova " + name));
            ASSERT_TRUE(files.back()->CommitOrWait(later, files.size()));
        }
        test::SyncCalls noted;
        const auto outcomes = later.Publish();
        const auto seen = noted.Stop();
        ASSERT_EQ(outcomes.size(), count);
        for (const auto& [key, status] : outcomes)
            EXPECT_TRUE(status) << status.message;
        for (const std::string& name : names)
            EXPECT_TRUE(FlushedBeforeNamed(seen, name)) << count << " " << ::testing::PrintToString(seen);
    }
}

} // namespace
} // namespace olv::platform
