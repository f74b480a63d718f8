#include "platform/zlib/zip_zlib.h"
#include "tests/support/zip_contract.h"

#include <fstream>

namespace olv::test {
namespace {

namespace fs = std::filesystem;

ZipReaderMaker ZlibReader() {
    return {"zlib", [] { return std::make_unique<platform::zlib::ZlibZip>(); }};
}

INSTANTIATE_TEST_SUITE_P(Zlib, ZipReaderTest, ::testing::Values(ZlibReader()), ReaderName);

// Where this reader is stricter than the one over libzip: archives made to fill the disk or
// to make two entries share bytes.
class ZlibReaderTest : public ZipReaderTest {};
INSTANTIATE_TEST_SUITE_P(Zlib, ZlibReaderTest, ::testing::Values(ZlibReader()), ReaderName);

const std::string kOverlapping = "dados sobrepostos aos de outra entrada; não foi extraído";

std::size_t EntryRecord(const std::string& bytes, int index) {
    std::size_t at = bytes.find("PK\x01\x02");
    for (int i = 0; i < index; ++i)
        at = bytes.find("PK\x01\x02", at + 4);
    return at;
}

std::string Repetitive(std::size_t size) {
    std::string text;
    while (text.size() < size)
        text += "sempre a mesma linha\n";
    return text.substr(0, size);
}

TEST_P(ZlibReaderTest, EntryInflatingPastItsDeclaredSizeStopsThere) {
    std::string bytes = ZipBytes({{"bomba.txt", Repetitive(2'000'000), false, 0100644, 8}});
    PatchNumber(bytes, EntryRecord(bytes, 0) + 24, 1000, 4);
    std::ofstream(out / "bomba.txt") << "anterior";
    const auto archive = OpenBytes(bytes);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Entries()[0].size, 1000u);
    std::uint64_t reported = 0;
    const Status extracted =
        archive->Extract(0, out.string(), "bomba.txt", [&](std::uint64_t at) { reported = std::max(reported, at); });
    EXPECT_EQ(extracted.message, "Arquivo zip inconsistente: ele está danificado");
    EXPECT_LE(reported, 1000u);
    EXPECT_EQ(ReadLocal(out / "bomba.txt"), "anterior");
    EXPECT_EQ(OutNames().size(), 1u);
}

TEST_P(ZlibReaderTest, EntryShorterThanItsDeclaredSizeFails) {
    std::string bytes = ZipBytes({{"a.txt", Repetitive(5000), false, 0100644, 8}});
    PatchNumber(bytes, EntryRecord(bytes, 0) + 24, 6000, 4);
    const auto archive = OpenBytes(bytes);
    ASSERT_TRUE(archive);
    EXPECT_EQ(Extract(*archive, 0, "a.txt").message, "Arquivo zip inconsistente: ele está danificado");
    EXPECT_TRUE(OutNames().empty());
}

TEST_P(ZlibReaderTest, EntriesSharingBytesAreRefusedAndTheOthersExtracted) {
    const std::vector<TestEntry> entries = {{"a.txt", "aaaa"}, {"b.txt", "bbbb"}, {"c.txt", "cccc"}};
    struct Case {
        std::string what;
        std::function<void(std::string&)> patch;
        std::vector<std::string> messages; // per entry, empty when it extracts
    };
    const std::vector<Case> cases = {
        {"same local header",
         [](std::string& b) { PatchNumber(b, EntryRecord(b, 1) + 42, NumberAt(b, EntryRecord(b, 0) + 42, 4), 4); },
         {kOverlapping, kOverlapping, ""}},
        {"data running into the next header",
         [](std::string& b) {
             PatchNumber(b, EntryRecord(b, 0) + 20, 20, 4);
             PatchNumber(b, EntryRecord(b, 0) + 24, 20, 4);
         },
         {kOverlapping, "", ""}},
        {"data running into the directory",
         [](std::string& b) {
             PatchNumber(b, EntryRecord(b, 2) + 20, 20, 4);
             PatchNumber(b, EntryRecord(b, 2) + 24, 20, 4);
         },
         {"", "", kOverlapping}},
        {"data past the end of the file",
         [](std::string& b) {
             PatchNumber(b, EntryRecord(b, 2) + 20, 100000, 4);
             PatchNumber(b, EntryRecord(b, 2) + 24, 100000, 4);
         },
         {"", "", "Fim inesperado do arquivo zip: ele está incompleto"}},
        {"header past the directory",
         [](std::string& b) { PatchNumber(b, EntryRecord(b, 2) + 42, EntryRecord(b, 0) + 4, 4); },
         {"", "", "Arquivo zip inconsistente: ele está danificado"}},
        {"no local header where the directory says",
         [](std::string& b) { PatchNumber(b, EntryRecord(b, 1) + 42, NumberAt(b, EntryRecord(b, 1) + 42, 4) + 2, 4); },
         {"", "Arquivo zip inconsistente: ele está danificado", ""}},
    };
    for (const auto& c : cases) {
        std::string bytes = ZipBytes(entries);
        c.patch(bytes);
        auto opened = TryOpen(bytes);
        ASSERT_TRUE(opened) << c.what << ": " << opened.Message();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Status extracted = Extract(**opened, i, entries[i].name);
            EXPECT_EQ(extracted.message, c.messages[i]) << c.what << " " << i;
            if (extracted.ok) {
                EXPECT_EQ(ReadLocal(out / entries[i].name), entries[i].data) << c.what;
            }
        }
        fs::remove_all(out);
        fs::create_directories(out);
    }
}

TEST_P(ZlibReaderTest, MethodsBeyondDeflateAreRefused) {
    for (const std::uint16_t method : {12, 14, 93, 95, 98}) {
        const auto archive = Open({{"a.txt", "x", false, 0100644, method}});
        ASSERT_TRUE(archive);
        EXPECT_EQ(Extract(*archive, 0, "a.txt").message, "Método de compactação não suportado") << method;
    }
}

TEST_P(ZlibReaderTest, ACommentFullOfEndSignaturesStillOpens) {
    std::string comment;
    for (int i = 0; i < 2000; ++i)
        comment += std::string("PK\x05\x06", 4) + std::string(18, '\xff');
    std::string bytes = ZipBytes({{"a.txt", "a"}});
    PatchNumber(bytes, bytes.size() - 2, comment.size(), 2);
    const auto archive = OpenBytes(bytes + comment);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Entries().size(), 1u);
}

TEST_P(ZlibReaderTest, AnIndexPastTheDirectoryIsRefused) {
    const auto archive = Open({{"a.txt", "a"}});
    ASSERT_TRUE(archive);
    EXPECT_EQ(Extract(*archive, 1, "a.txt").message, "Argumento inválido");
}

} // namespace
} // namespace olv::test
