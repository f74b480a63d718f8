#include "platform/libzip/zip_libzip.h"
#include "tests/support/test_archive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace olv::platform::libzip {
namespace {

namespace fs = std::filesystem;

std::string ReadLocal(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class LibzipTest : public ::testing::Test {
protected:
    LibzipTest() {
        std::random_device random;
        folder = fs::temp_directory_path() / ("olv-zip-" + std::to_string(random()));
        fs::create_directories(folder / "out");
    }
    ~LibzipTest() override { fs::remove_all(folder); }

    std::unique_ptr<ZipArchive> Open(const std::vector<test::TestEntry>& entries) {
        test::WriteZip(folder / "a.zip", entries);
        auto opened = zip.Open((folder / "a.zip").string());
        EXPECT_TRUE(opened) << opened.Message();
        return opened ? std::move(opened).Value() : nullptr;
    }

    std::vector<std::string> OutNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "out"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    LibzipZip zip;
    fs::path folder;
};

TEST_F(LibzipTest, DirectoryTellsNamesFoldersSizesAndEncodings) {
    const auto archive = Open({
        {"OLVAXEN/", ""},
        {"OLVAXEN/exe/setup.exe", "MZ\x90"},
        {"Relat\xc3\xb3rios/a\xc3\xa7\xc3\xa3o.rpt", "r", true},
        {"relat\xa2rio \x87\x83o.txt", "cp"},
    });
    ASSERT_TRUE(archive);
    const auto& entries = archive->Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].folder);
    EXPECT_FALSE(entries[1].folder);
    EXPECT_EQ(entries[1].size, 3u);
    EXPECT_EQ(entries[2].name, "Relat\xc3\xb3rios/a\xc3\xa7\xc3\xa3o.rpt");
    EXPECT_EQ(entries[2].encoding, ZipNameEncoding::Utf8);
    // Code page 437: 0xA2 is "ó", 0x87 "ç", 0x83 "â".
    EXPECT_EQ(entries[3].name, "relat\xc3\xb3rio \xc3\xa7\xc3\xa2o.txt");
    EXPECT_EQ(entries[3].storedName, "relat\xa2rio \x87\x83o.txt");
    EXPECT_EQ(entries[3].encoding, ZipNameEncoding::Cp437);
}

TEST_F(LibzipTest, ExtractsContentDateAndExecutableBit) {
    std::string big(700 * 1024, 'x');
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = static_cast<char>(i);
    const auto archive = Open({{"prog.sh", "#!/bin/sh\n", false, 0100755}, {"dados.bin", big}});
    ASSERT_TRUE(archive);
    ASSERT_TRUE(archive->Extract(0, (folder / "out").string(), "prog.sh", {}).ok);
    std::vector<std::uint64_t> reports;
    ASSERT_TRUE(
        archive->Extract(1, (folder / "out").string(), "dados.bin", [&](std::uint64_t at) { reports.push_back(at); })
            .ok);
    EXPECT_EQ(ReadLocal(folder / "out/prog.sh"), "#!/bin/sh\n");
    EXPECT_EQ(ReadLocal(folder / "out/dados.bin"), big);
    const auto permissions = fs::status(folder / "out/prog.sh").permissions();
    EXPECT_NE(permissions & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(folder / "out/dados.bin").permissions() & fs::perms::owner_exec, fs::perms::none);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), big.size());
    // Stored as 2020-05-17 12:30 local time.
    const auto written = fs::last_write_time(folder / "out/dados.bin");
    const auto age = fs::file_time_type::clock::now() - written;
    EXPECT_GT(age, std::chrono::hours(24 * 365));
}

TEST_F(LibzipTest, DamagedEntryFailsAndKeepsTheOldFile) {
    std::string bytes = test::ZipBytes({{"bom.txt", "intacto"}, {"ruim.txt", "conteudo original"}});
    const auto at = bytes.find("conteudo original");
    bytes[at] = 'C';
    std::ofstream(folder / "a.zip", std::ios::binary) << bytes;
    std::ofstream(folder / "out/ruim.txt") << "anterior";
    auto archive = zip.Open((folder / "a.zip").string());
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive.Value()->Extract(0, (folder / "out").string(), "bom.txt", {}).ok);
    const Status damaged = archive.Value()->Extract(1, (folder / "out").string(), "ruim.txt", {});
    EXPECT_FALSE(damaged.ok);
    EXPECT_EQ(damaged.message, "Erro de CRC: o conteúdo do arquivo zip está danificado");
    EXPECT_EQ(ReadLocal(folder / "out/ruim.txt"), "anterior");
    EXPECT_EQ(OutNames().size(), 2u);
}

TEST_F(LibzipTest, UnreadableArchivesDoNotOpen) {
    const std::string whole = test::ZipBytes({{"a.txt", "aaaa"}, {"b.txt", "bbbb"}});
    struct Case {
        std::string name;
        std::string bytes;
    };
    for (const auto& c : {Case{"truncated", whole.substr(0, whole.size() - 30)}, Case{"not a zip", "texto comum"}}) {
        std::ofstream(folder / "x.zip", std::ios::binary | std::ios::trunc) << c.bytes;
        const auto opened = zip.Open((folder / "x.zip").string());
        EXPECT_FALSE(opened) << c.name;
        EXPECT_FALSE(opened.Message().empty()) << c.name;
    }
    const auto missing = zip.Open((folder / "nenhum.zip").string());
    EXPECT_EQ(missing.Kind(), ErrorKind::NotFound);
    EXPECT_EQ(missing.Message(), "O sistema não pode encontrar o arquivo especificado.");
}

TEST_F(LibzipTest, EmptyArchiveHasNoEntries) {
    const auto archive = Open({});
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->Entries().empty());
}

TEST_F(LibzipTest, ReplacesAFileButNeverAFolder) {
    const auto archive = Open({{"a.txt", "novo"}});
    ASSERT_TRUE(archive);
    std::ofstream(folder / "out/a.txt") << "antigo";
    fs::create_directories(folder / "out/pasta/dentro");
    ASSERT_TRUE(archive->Extract(0, (folder / "out").string(), "a.txt", {}).ok);
    EXPECT_EQ(ReadLocal(folder / "out/a.txt"), "novo");
    EXPECT_FALSE(archive->Extract(0, (folder / "out").string(), "pasta", {}).ok);
    EXPECT_TRUE(fs::is_directory(folder / "out/pasta/dentro"));
    EXPECT_EQ(OutNames().size(), 2u);
}

TEST_F(LibzipTest, MissingTargetFolderFailsWithoutWriting) {
    const auto archive = Open({{"a.txt", "a"}});
    ASSERT_TRUE(archive);
    const Status written = archive->Extract(0, (folder / "nada").string(), "a.txt", {});
    EXPECT_EQ(written.kind, ErrorKind::NotFound);
    EXPECT_EQ(written.message, "O sistema não pode encontrar o caminho especificado.");
}

} // namespace
} // namespace olv::platform::libzip
