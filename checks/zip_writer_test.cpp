/*
 * Checks Crc32 against known sums and chained calls. It also checks that an archive made by
 * ZipWriter is read back by the program's own zip reader, with each entry's name, size, CRC and
 * extracted bytes unchanged.
 */
#include "checks/zip_writer.h"

#include "checks/crc32.h"
#include "platform/zip_reader.h"
#include "tests/support/zip_contract.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace olv::checks {
namespace {

namespace fs = std::filesystem;

TEST(Crc32, KnownSumsAndSumsInPieces) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    // The second argument carries on an earlier sum, so summing "1234" then "56789" equals summing
    // "123456789".
    EXPECT_EQ(Crc32("56789", Crc32("1234")), 0xCBF43926u);
}

// What the writer makes, read back by the program's own zip reader and extracted.
TEST(ZipWriter, TheProgramsReaderOpensItsArchivesAndExtractsEveryEntry) {
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("olv-zipwriter-" + std::to_string(random()));
    fs::create_directories(folder);
    // The cases are a 70000-byte entry, which puts later offsets past 16 bits, an empty entry,
    // bytes with a NUL and a 0xFF, and a non-ASCII name that relies on the UTF-8 name flag.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"resumo.txt", "Computador: ESTACAO1\n"},
        {"logs/f26-12-17 101500.txt", std::string(70000, 'l')},
        {"vazio.txt", ""},
        {"configuração.ini", std::string("\0\xff\x01", 3)},
    };
    ZipWriter writer({2026, 12, 17, 10, 15, 42});
    for (const auto& [name, data] : files)
        writer.Add(name, data);
    std::ofstream(folder / "a.zip", std::ios::binary) << writer.Finish();

    auto opened = platform::MakeZipReader()->Open((folder / "a.zip").string());
    ASSERT_TRUE(opened) << opened.Message();
    const auto& entries = opened.Value()->Entries();
    ASSERT_EQ(entries.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(entries[i].name, files[i].first);
        EXPECT_EQ(entries[i].size, files[i].second.size());
        EXPECT_EQ(entries[i].crc, Crc32(files[i].second));
        ASSERT_TRUE(opened.Value()->Extract(i, folder.string(), "out" + std::to_string(i), {}));
        EXPECT_EQ(test::ReadLocal(folder / ("out" + std::to_string(i))), files[i].second) << files[i].first;
    }
    // The error code keeps a failed cleanup from throwing after the assertions have run.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
} // namespace olv::checks
