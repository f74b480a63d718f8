#include "platform/replacing_file.h"

#include "tests/support/sandbox.h"
#include "tests/support/write_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace olv::platform {
namespace {

namespace fs = std::filesystem;

class CommitSafeTest : public ::testing::Test {
protected:
    // Writes `size` bytes of `fill` as `name` in the folder, committed by `commit`.
    Status Write(const std::string& name, std::size_t size, char fill, Status (ReplacingFile::*commit)()) {
        ReplacingFile file;
        if (Status created = file.Create((folder / name).string()); !created)
            return created;
        const std::string data(size, fill);
        if (Status written = file.Write(data.data(), data.size()); !written)
            return written;
        return (file.*commit)();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDriveMap drives;
    fs::path folder = drives.Host("C:\\OLVAXEN\\exe");
};

// A file that takes an older one's name has its data on the disk by then: a power cut leaves
// the older file or the whole new one, never a name over data that was not written.
TEST_F(CommitSafeTest, AFileThatReplacesAnOlderOneIsOnTheDiskWhenItTakesItsName) {
    fs::create_directories(folder);
    ASSERT_TRUE(Write("programa.exe", 1 << 20, 'a', &ReplacingFile::Commit));
    const auto quickWaits = test::WaitsForTheDisk(folder / "programa.exe");
    if (quickWaits != true)
        GTEST_SKIP() << "this file system does not tell which data waits for the disk";
    ASSERT_TRUE(Write("programa.exe", 1 << 20, 'b', &ReplacingFile::CommitSafe));
    EXPECT_EQ(test::WaitsForTheDisk(folder / "programa.exe"), false);
    EXPECT_EQ(fs::file_size(folder / "programa.exe"), 1u << 20);
    // A new name is given at once; nothing of the temporary files stays.
    ASSERT_TRUE(Write("nova.dll", 4096, 'n', &ReplacingFile::CommitSafe));
    EXPECT_EQ(Names(), (std::vector<std::string>{"nova.dll", "programa.exe"}));
}

// A large file started on its way to the disk piece by piece while it is written arrives whole,
// whatever the sizes of the writes, and replaces the older file as any other does.
TEST_F(CommitSafeTest, AFileWrittenBehindArrivesWholeAndReplacesTheOlderOne) {
    fs::create_directories(folder);
    ASSERT_TRUE(Write("pacote.zip", 1 << 20, 'a', &ReplacingFile::Commit));
    std::string data(21 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 4099);
    ReplacingFile file;
    ASSERT_TRUE(file.Create((folder / "pacote.zip").string()));
    file.WriteBehind();
    for (std::size_t at = 0, piece = 16384; at < data.size(); at += piece, piece = piece == 16384 ? 3 << 20 : 16384)
        ASSERT_TRUE(file.Write(data.data() + at, std::min(piece, data.size() - at)));
    ASSERT_TRUE(file.CommitSafe());
    const auto waits = test::WaitsForTheDisk(folder / "pacote.zip");
    EXPECT_NE(waits, std::optional<bool>(true));
    std::ifstream in(folder / "pacote.zip", std::ios::binary);
    const std::string arrived((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(arrived == data);
    EXPECT_EQ(Names(), (std::vector<std::string>{"pacote.zip"}));
}

TEST_F(CommitSafeTest, AFolderIsFlushedOrSaysWhyNot) {
    fs::create_directories(folder);
    EXPECT_TRUE(FlushFolder(folder.string()));
    const Status missing = FlushFolder((folder / "nada").string());
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.kind, ErrorKind::NotFound);
}

} // namespace
} // namespace olv::platform
