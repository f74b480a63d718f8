// The behaviour every zip reader shares, run against each one (see tests/support/zip_contract.h).
#include "tests/support/zip_contract.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>
#include <zlib.h>

namespace olv::test {
namespace {

namespace fs = std::filesystem;
using platform::ZipNameEncoding;

// Where the central directory's record of the first entry begins.
std::size_t DirectoryAt(const std::string& bytes) {
    // The first match is taken; the test data is chosen so the signature never appears inside an
    // entry's content or name.
    return bytes.find("PK\x01\x02");
}

// Searched from the back, since the end record is the last structure; bytes appended after it
// ("lixo no fim") do not hide it.
std::size_t EndAt(const std::string& bytes) {
    return bytes.rfind("PK\x05\x06");
}

// Builds an extra field with ID 0x7075: a version byte of 1, the CRC-32 of the name as stored,
// then the UTF-8 name. A reader uses the UTF-8 name only when that CRC matches the stored name.
std::string UnicodePathField(const std::string& name, const std::string& utf8) {
    std::string data(1, '\x01');
    // The CRC goes into the 4 bytes after the version byte, at offset 1 of `data`.
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(name.data()), name.size());
    data += std::string(4, '\0');
    PatchNumber(data, 1, crc, 4);
    data += utf8;
    std::string field(4, '\0');
    // Header: the 2-byte field ID, then the 2-byte length of the data that follows it.
    PatchNumber(field, 0, 0x7075, 2);
    PatchNumber(field, 2, data.size(), 2);
    return field + data;
}

// An installation is verified against these sums without extracting anything.
TEST_P(ZipReaderTest, DirectoryTellsEachEntrysDeclaredCrc) {
    const auto archive = Open({
        {"stored.txt", "123456789"},
        {"deflated.txt", std::string(5000, 'x'), false, 0100644, 8},
        {"empty.txt", ""},
    });
    ASSERT_TRUE(archive);
    const auto& entries = archive->Entries();
    ASSERT_EQ(entries.size(), 3u);
    // The standard CRC-32 check value of "123456789". An empty entry's CRC is 0.
    EXPECT_EQ(entries[0].crc, 0xCBF43926u);
    const std::string xs(5000, 'x');
    // The deflated entry's CRC is of its uncompressed bytes, worked out here with zlib rather than
    // written out.
    EXPECT_EQ(entries[1].crc, crc32_z(0, reinterpret_cast<const Bytef*>(xs.data()), xs.size()));
    EXPECT_EQ(entries[2].crc, 0u);
}

TEST_P(ZipReaderTest, DirectoryTellsNamesFoldersSizesAndEncodings) {
    const auto archive = Open({
        {"OLVAXEN/", ""},
        {"OLVAXEN/exe/setup.exe", "MZ\x90"},
        {"Relat\xc3\xb3rios/a\xc3\xa7\xc3\xa3o.rpt", "r", true},
        {"relat\xa2rio \x87\x83o.txt", "cp"},
    });
    ASSERT_TRUE(archive);
    const auto& entries = archive->Entries();
    ASSERT_EQ(entries.size(), 4u);
    // The trailing slash makes the first entry a folder.
    EXPECT_TRUE(entries[0].folder);
    EXPECT_FALSE(entries[1].folder);
    EXPECT_EQ(entries[1].size, 3u);
    EXPECT_EQ(entries[2].name, "Relat\xc3\xb3rios/a\xc3\xa7\xc3\xa3o.rpt");
    // The third TestEntry field flags the name as UTF-8.
    EXPECT_EQ(entries[2].encoding, ZipNameEncoding::Utf8);
    // Code page 437: 0xA2 is "ó", 0x87 "ç", 0x83 "â".
    EXPECT_EQ(entries[3].name, "relat\xc3\xb3rio \xc3\xa7\xc3\xa2o.txt");
    // The stored bytes stay as they were, so a name can be matched against the archive exactly.
    EXPECT_EQ(entries[3].storedName, "relat\xa2rio \x87\x83o.txt");
    EXPECT_EQ(entries[3].encoding, ZipNameEncoding::Cp437);
}

TEST_P(ZipReaderTest, NamesWithoutTheFlagAreUtf8WhenTheyReadSoElseCodePage437) {
    const std::string oldName = "relat\xa2rio.txt";
    struct Case {
        TestEntry entry;
        std::string name;
        std::string stored;
        ZipNameEncoding encoding;
    };
    // Unflagged names that are valid UTF-8 are taken as UTF-8, tab and DEL included, while other
    // control bytes such as 0x01 or NUL send the whole name to code page 437. A lone lead byte
    // (\xc3) or an overlong pair counts as invalid unless the pair is left as it stands. The two
    // last cases carry a Unicode path field, taken only when its CRC matches the stored name.
    const std::vector<Case> cases = {
        {{"relat\xc3\xb3rio.txt"}, "relat\xc3\xb3rio.txt", "relat\xc3\xb3rio.txt", ZipNameEncoding::Utf8},
        {{"tab\t.txt"}, "tab\t.txt", "tab\t.txt", ZipNameEncoding::Utf8},
        {{"del\x7f.txt"}, "del\x7f.txt", "del\x7f.txt", ZipNameEncoding::Utf8},
        {{"ctrl\x01.txt"}, "ctrl\xe2\x98\xba.txt", "ctrl\x01.txt", ZipNameEncoding::Cp437},
        {{"\x7f\x80"}, "\xe2\x8c\x82\xc3\x87", "\x7f\x80", ZipNameEncoding::Cp437},
        {{std::string("a\0\x80", 3)}, "a \xc3\x87", "a \x80", ZipNameEncoding::Cp437},
        {{"fim\xc3"}, "fim\xe2\x94\x9c", "fim\xc3", ZipNameEncoding::Cp437},
        {{"longo\xc0\x80"}, "longo\xc0\x80", "longo\xc0\x80", ZipNameEncoding::Utf8},
        {{oldName, "u", false, 0100644, 0, 0, UnicodePathField(oldName, "relat\xc3\xb3rio-u.txt")},
         "relat\xc3\xb3rio-u.txt",
         "relat\xc3\xb3rio-u.txt",
         ZipNameEncoding::Utf8},
        {{oldName, "u", false, 0100644, 0, 0, UnicodePathField("outro", "relat\xc3\xb3rio-u.txt")},
         "relat\xc3\xb3rio.txt",
         oldName,
         ZipNameEncoding::Cp437},
    };
    std::vector<TestEntry> entries;
    for (const auto& c : cases)
        entries.push_back(c.entry);
    const auto archive = Open(entries);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->Entries().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& entry = archive->Entries()[i];
        EXPECT_EQ(entry.name, cases[i].name) << i;
        EXPECT_EQ(entry.storedName, cases[i].stored) << i;
        EXPECT_EQ(entry.encoding, cases[i].encoding) << i;
    }
}

TEST_P(ZipReaderTest, ExtractsContentDateAndExecutableBit) {
    // Every seventh byte is varied so the content is not one repeated byte; 700 KiB gives several
    // progress reports.
    std::string big(700 * 1024, 'x');
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = static_cast<char>(i);
    const auto archive = Open({{"prog.sh", "#!/bin/sh\n", false, 0100755}, {"dados.bin", big}});
    ASSERT_TRUE(archive);
    ASSERT_TRUE(Extract(*archive, 0, "prog.sh").ok);
    std::vector<std::uint64_t> reports;
    ASSERT_TRUE(archive->Extract(1, out.string(), "dados.bin", [&](std::uint64_t at) { reports.push_back(at); }).ok);
    EXPECT_EQ(ReadLocal(out / "prog.sh"), "#!/bin/sh\n");
    EXPECT_EQ(ReadLocal(out / "dados.bin"), big);
    ASSERT_FALSE(reports.empty());
    // The last progress report equals the entry's full size.
    EXPECT_EQ(reports.back(), big.size());
    // Stored as 2020-05-17 12:30 local time.
    std::tm stored{};
    // tm_year counts from 1900 and tm_mon from zero; tm_isdst -1 lets mktime choose daylight
    // saving, as the stored time is local.
    stored.tm_year = 120;
    stored.tm_mon = 4;
    stored.tm_mday = 17;
    stored.tm_hour = 12;
    stored.tm_min = 30;
    stored.tm_isdst = -1;
    const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(out / "dados.bin"));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(written.time_since_epoch()).count(),
              static_cast<long long>(std::mktime(&stored)));
}

TEST_P(ZipReaderTest, ExecutableBitFollowsTheUnixPermissions) {
    const auto archive = Open({{"prog.sh", "#!/bin/sh\n", false, 0100755}, {"dados.txt", "d"}});
    ASSERT_TRUE(archive);
    ASSERT_TRUE(Extract(*archive, 0, "prog.sh").ok);
    ASSERT_TRUE(Extract(*archive, 1, "dados.txt").ok);
    // A probe file tells whether this filesystem keeps an executable bit at all; if adding one
    // does not stick, the check below means nothing.
    std::ofstream(folder / "sonda") << "";
    fs::permissions(folder / "sonda", fs::perms::owner_exec, fs::perm_options::add);
    if ((fs::status(folder / "sonda").permissions() & fs::perms::owner_exec) == fs::perms::none)
        GTEST_SKIP() << "this system keeps no executable bit";
    EXPECT_NE(fs::status(out / "prog.sh").permissions() & fs::perms::owner_exec, fs::perms::none);
    // Mode 0100644 must not gain an executable bit.
    EXPECT_EQ(fs::status(out / "dados.txt").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_P(ZipReaderTest, DeflatedEntriesAndZip64RecordsReadAlike) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "linha " + std::to_string(i * 7919 % 1000) + "\n";
    const std::vector<TestEntry> entries = {
        {"pasta/", ""},
        {"pasta/texto.txt", text, false, 0100644, 8},
        {"vazio.txt", "", false, 0100644, 8},
        {"guardado.bin", "bytes\0guardados", false, 0100644, 0},
    };
    for (const bool zip64 : {false, true}) {
        // The same entries are built once plain and once with zip64 records, and must read alike.
        const auto archive = Open(entries, {zip64});
        ASSERT_TRUE(archive) << zip64;
        ASSERT_EQ(archive->Entries().size(), entries.size());
        // Index 0 is the folder, which is not extracted.
        for (std::size_t i = 1; i < entries.size(); ++i) {
            EXPECT_EQ(archive->Entries()[i].size, entries[i].data.size()) << zip64 << i;
            const Status extracted = Extract(*archive, i, "f" + std::to_string(i));
            ASSERT_TRUE(extracted.ok) << zip64 << i << extracted.message;
            EXPECT_EQ(ReadLocal(out / ("f" + std::to_string(i))), entries[i].data) << zip64 << i;
        }
    }
}

TEST_P(ZipReaderTest, DamagedEntryFailsAndKeepsTheOldFile) {
    std::string bytes = ZipBytes({{"bom.txt", "intacto"}, {"ruim.txt", "conteudo original"}});
    const auto at = bytes.find("conteudo original");
    // Changes one byte of the stored data so that only its check sum reveals the damage.
    bytes[at] = 'C';
    std::ofstream(out / "ruim.txt") << "anterior";
    const auto archive = OpenBytes(bytes);
    ASSERT_TRUE(archive);
    EXPECT_TRUE(Extract(*archive, 0, "bom.txt").ok);
    const Status damaged = Extract(*archive, 1, "ruim.txt");
    EXPECT_FALSE(damaged.ok);
    EXPECT_EQ(damaged.message, "Erro de CRC: o conteúdo do arquivo zip está danificado");
    EXPECT_EQ(ReadLocal(out / "ruim.txt"), "anterior");
    // Two names only: no partly written file is left beside the kept one.
    EXPECT_EQ(OutNames().size(), 2u);
}

// Entries that cannot be read fail with the reader's words and leave the old file alone.
TEST_P(ZipReaderTest, UnreadableEntriesFailAndKeepTheOldFile) {
    // Varied bytes, so the deflated stream is long enough to cut 100 bytes from it below.
    std::string random(50000, '\0');
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    const TestEntry deflated{"a.txt", random, false, 0100644, 8};
    struct Case {
        std::string what;
        std::string bytes;
        std::string message;
    };
    auto patched = [&](TestEntry entry, auto patch) {
        std::string bytes = ZipBytes({entry});
        patch(bytes);
        return bytes;
    };
    // TestEntry's fifth field is the compression method (0 stored, 1 shrunk, 8 deflate, 9
    // deflate64), and its sixth is the general purpose flags, where bit 0 marks encryption.
    // Offsets follow the zip layout: central record +16 CRC, +20 compressed size, +24 uncompressed
    // size. The local header is 30 bytes before the name, so 30 + 5 is the first data byte after
    // "a.txt".
    const std::vector<Case> cases = {
        {"encrypted", ZipBytes({{"a.txt", "segredo", false, 0100644, 0, 0x1}}), "O arquivo zip pede uma senha"},
        {"shrunk", ZipBytes({{"a.txt", "x", false, 0100644, 1}}), "Método de compactação não suportado"},
        {"deflate64", ZipBytes({{"a.txt", "x", false, 0100644, 9}}), "Método de compactação não suportado"},
        {"check sum", patched(deflated, [](std::string& b) { PatchNumber(b, DirectoryAt(b) + 16, 1, 4); }),
         "Erro de CRC: o conteúdo do arquivo zip está danificado"},
        {"deflate data", patched(deflated, [](std::string& b) { b[30 + 5] = '\xff'; }),
         "Dados compactados inválidos: o arquivo zip está danificado"},
        {"stream cut short",
         patched(deflated,
                 [](std::string& b) {
                     const std::size_t at = DirectoryAt(b) + 20;
                     PatchNumber(b, at, NumberAt(b, at, 4) - 100, 4);
                 }),
         "Erro de CRC: o conteúdo do arquivo zip está danificado"},
        {"stored size",
         patched({"a.txt", "guardado"}, [](std::string& b) { PatchNumber(b, DirectoryAt(b) + 24, 12, 4); }),
         "Arquivo zip inconsistente: ele está danificado"},
    };
    for (const auto& c : cases) {
        std::ofstream(out / "a.txt", std::ios::trunc) << "anterior";
        // Each archive must open, since the damage is only found on extraction.
        auto opened = TryOpen(c.bytes);
        ASSERT_TRUE(opened) << c.what << ": " << opened.Message();
        const Status extracted = Extract(**opened, 0, "a.txt");
        EXPECT_FALSE(extracted.ok) << c.what;
        EXPECT_EQ(extracted.message, c.message) << c.what;
        EXPECT_EQ(ReadLocal(out / "a.txt"), "anterior") << c.what;
        // Only the old "a.txt": nothing else is left behind.
        EXPECT_EQ(OutNames().size(), 1u) << c.what;
    }
}

TEST_P(ZipReaderTest, UnreadableArchivesDoNotOpen) {
    const std::string whole = ZipBytes({{"a.txt", "aaaa"}, {"b.txt", "bbbb"}});
    const std::size_t end = EndAt(whole);
    auto patched = [&](std::size_t at, std::uint64_t value, int width) {
        std::string bytes = whole;
        PatchNumber(bytes, at, value, width);
        return bytes;
    };
    struct Case {
        std::string what;
        std::string bytes;
        std::string message;
    };
    // End record offsets: +4 disk number, +8 entries on this disk, +10 total entries, +12
    // directory size, +20 comment length. Writing 0x00030003 over 4 bytes sets both counts to 3,
    // though only two records exist. Cutting 30 bytes removes the 22-byte end record, and a prefix
    // shifts every recorded offset.
    const std::vector<Case> cases = {
        {"truncated", whole.substr(0, whole.size() - 30), "Não é um arquivo zip"},
        {"not a zip", "texto comum", "Não é um arquivo zip"},
        {"prefixed", "PREFIXO" + whole, "Não é um arquivo zip"},
        {"second disk", patched(end + 4, 1, 2), "Arquivo zip em várias partes não é aceito"},
        {"entries on this disk differ from the total", patched(end + 8, 3, 2), "Não é um arquivo zip"},
        {"more entries than the directory holds", patched(end + 8, 0x00030003, 4),
         "Arquivo zip inconsistente: ele está danificado"},
        {"directory past the end record", patched(end + 12, whole.size(), 4),
         "Arquivo zip inconsistente: ele está danificado"},
        {"comment past the end", patched(end + 20, 5, 2), "Arquivo zip inconsistente: ele está danificado"},
        {"flagged name not UTF-8", ZipBytes({{"ruim\xa2.txt", "x", true}}),
         "Arquivo zip inconsistente: ele está danificado"},
    };
    for (const auto& c : cases) {
        const auto opened = TryOpen(c.bytes);
        EXPECT_FALSE(opened) << c.what;
        EXPECT_EQ(opened.Message(), c.message) << c.what;
    }
    // A missing file keeps the system's own message and a NotFound kind.
    const auto missing = zip->Open((folder / "nenhum.zip").string());
    EXPECT_EQ(missing.Message(), "O sistema não pode encontrar o arquivo especificado.");
    EXPECT_EQ(missing.Kind(), ErrorKind::NotFound);
}

TEST_P(ZipReaderTest, TrailingBytesAfterTheEndRecordAreIgnored) {
    const auto archive = OpenBytes(ZipBytes({{"a.txt", "a"}}) + "lixo no fim");
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->Entries().size(), 1u);
    EXPECT_TRUE(Extract(*archive, 0, "a.txt").ok);
}

TEST_P(ZipReaderTest, EmptyArchiveHasNoEntries) {
    // Both an end record alone and zero bytes open as an empty archive.
    for (const std::string& bytes : {ZipBytes({}), std::string()}) {
        const auto archive = OpenBytes(bytes);
        ASSERT_TRUE(archive) << bytes.size();
        EXPECT_TRUE(archive->Entries().empty());
    }
}

TEST_P(ZipReaderTest, ReplacesAFileButNeverAFolder) {
    const auto archive = Open({{"a.txt", "novo"}});
    ASSERT_TRUE(archive);
    std::ofstream(out / "a.txt") << "antigo";
    fs::create_directories(out / "pasta/dentro");
    ASSERT_TRUE(Extract(*archive, 0, "a.txt").ok);
    EXPECT_EQ(ReadLocal(out / "a.txt"), "novo");
    // An existing folder is never replaced; it and its content survive.
    EXPECT_FALSE(Extract(*archive, 0, "pasta").ok);
    EXPECT_TRUE(fs::is_directory(out / "pasta/dentro"));
    // "a.txt" and "pasta" only: the failed attempt left nothing.
    EXPECT_EQ(OutNames().size(), 2u);
}

// An archive writes no more than it declares: the entry is stopped where its size ends, and the
// free space check before an extraction can trust the declared sizes.
TEST_P(ZipReaderTest, AnEntryIsStoppedWhereItsDeclaredSizeEnds) {
    std::string bytes = ZipBytes({{"grande.bin", std::string(1 << 20, '\0'), false, 0100644, 8}});
    // Offset 22 is the local header's uncompressed size, and central record +24 is the
    // directory's. Both now claim 1000 bytes while the data inflates to 1 MiB.
    PatchNumber(bytes, 22, 1000, 4);
    PatchNumber(bytes, DirectoryAt(bytes) + 24, 1000, 4);
    const auto archive = OpenBytes(bytes);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Entries()[0].size, 1000u);
    const Status extracted = Extract(*archive, 0, "grande.bin");
    EXPECT_FALSE(extracted.ok);
    EXPECT_EQ(extracted.message, "Arquivo zip inconsistente: ele está danificado");
    // Nothing is written, not even the first 1000 bytes.
    EXPECT_TRUE(OutNames().empty());
}

struct SharingCase {
    std::string what;
    std::string bytes;
    std::size_t sharing; // the first entries, which share their data
};

// Archives whose first entries were made to share their data; the last entry is "quatro.txt".
std::vector<SharingCase> SharingArchives() {
    // Finds the central record of entry n by stepping from the first signature.
    const auto record = [](const std::string& b, int n) {
        std::size_t at = DirectoryAt(b);
        while (n-- > 0)
            at = b.find("PK\x01\x02", at + 1);
        return at;
    };
    const std::string data(64 * 1024, 'z');
    std::string sharedHeader =
        ZipBytes({{"um.bin", data}, {"dois.bin", data}, {"tres.bin", data}, {"quatro.txt", "q"}});
    // Central record +42 is the local header offset; setting it to zero for the second and third
    // entries points all three names at the first entry's data.
    PatchNumber(sharedHeader, record(sharedHeader, 1) + 42, 0, 4);
    PatchNumber(sharedHeader, record(sharedHeader, 2) + 42, 0, 4);
    // The first entry's data, its sizes and check sum made to run over the whole second entry.
    std::string intoNext = ZipBytes({{"um.bin", data}, {"dois.bin", "segunda"}, {"quatro.txt", "q"}});
    const std::size_t dataAt = 30 + 6;
    // 30 + 6 is the start of "um.bin"'s data. The new length runs from there to the directory,
    // less quatro.txt's 30-byte header, 10-byte name and 1 byte of data, so it covers the whole of
    // "dois.bin".
    const std::size_t longer = record(intoNext, 0) - dataAt - (30 + 10 + 1); // up to quatro.txt's header
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(intoNext.data() + dataAt), longer);
    // Local header +14 and central record +16 hold the CRC, now recomputed over the longer span so
    // the check sum still matches.
    for (const std::size_t at : {std::size_t{14}, record(intoNext, 0) + 16})
        PatchNumber(intoNext, at, crc, 4);
    // Local +18/+22 and central +20/+24 are the compressed and uncompressed sizes, both set to the
    // longer span, as the entry is stored.
    for (const std::size_t at : {std::size_t{18}, std::size_t{22}, record(intoNext, 0) + 20, record(intoNext, 0) + 24})
        PatchNumber(intoNext, at, longer, 4);
    return {{"one local header for three names", sharedHeader, 3}, {"data that runs over the next entry", intoNext, 2}};
}

// Entries made to share their data write it once at most: each reader refuses the others (which
// ones it refuses may differ), in the same words.
TEST_P(ZipReaderTest, OfEntriesThatShareDataOneAtMostIsWritten) {
    for (const SharingCase& c : SharingArchives()) {
        // Each case starts from an empty output folder so the name count below is its own.
        fs::remove_all(out);
        fs::create_directories(out);
        const auto archive = OpenBytes(c.bytes);
        ASSERT_TRUE(archive) << c.what;
        std::size_t written = 0;
        for (std::size_t i = 0; i < c.sharing; ++i) {
            const Status extracted = Extract(*archive, i, archive->Entries()[i].name);
            written += extracted.ok ? 1 : 0;
            if (!extracted.ok) {
                EXPECT_EQ(extracted.message, platform::kZipOverlapping) << c.what << " " << i;
            }
        }
        // Which of the sharing entries succeeds is left to the reader; only the count and the
        // refusal words are fixed.
        EXPECT_LE(written, 1u) << c.what;
        // The entry outside the shared data still extracts.
        EXPECT_TRUE(Extract(*archive, archive->Entries().size() - 1, "quatro.txt").ok) << c.what;
        EXPECT_EQ(OutNames().size(), written + 1) << c.what;
    }
}

// Workers share out an archive's entries only when its reader says the order does not matter:
// then each entry meets the same outcome backwards, on a second handle, as in order on the
// first. Every reader says so of a sound archive.
TEST_P(ZipReaderTest, EntriesThatExtractInAnyOrderMeetTheSameOutcomeBackwards) {
    std::vector<SharingCase> cases = SharingArchives();
    cases.push_back(
        {"sound",
         ZipBytes(
             {{"a/", ""}, {"a/um.txt", "um"}, {"dois.bin", std::string(70000, 'd'), false, 0100755, 8}, {"vazio", ""}}),
         0});
    for (const SharingCase& c : cases) {
        const auto inOrder = OpenBytes(c.bytes);
        const auto backwards = OpenBytes(c.bytes);
        ASSERT_TRUE(inOrder && backwards) << c.what;
        // A sound archive must be declared order-free; sharing archives are checked only when
        // their reader claims so.
        if (c.sharing == 0) {
            EXPECT_TRUE(inOrder->ExtractsInAnyOrder()) << c.what;
        }
        if (!inOrder->ExtractsInAnyOrder())
            continue;
        const std::size_t count = inOrder->Entries().size();
        // Folders keep an empty message in both vectors; the "f" and "b" prefixes keep both runs'
        // files apart in one folder.
        std::vector<std::string> forward(count), backward(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (!inOrder->Entries()[i].folder)
                forward[i] = Extract(*inOrder, i, "f" + std::to_string(i)).message;
        }
        // Counts down from count - 1 to 0 without wrapping below zero.
        for (std::size_t i = count; i-- > 0;) {
            if (!backwards->Entries()[i].folder)
                backward[i] = Extract(*backwards, i, "b" + std::to_string(i)).message;
        }
        EXPECT_EQ(forward, backward) << c.what;
    }
}

// Extraction workers each hold a handle of their own on the same archive, at the same time.
TEST_P(ZipReaderTest, TwoHandlesExtractAtOnce) {
    std::vector<TestEntry> entries;
    for (int i = 0; i < 24; ++i)
        entries.push_back({"f" + std::to_string(i), std::string(20000 + i, static_cast<char>('a' + i)), false, 0100644,
                           static_cast<std::uint16_t>(i % 2 ? 8 : 0)});
    const std::string bytes = ZipBytes(entries);
    const auto first = OpenBytes(bytes);
    const auto second = OpenBytes(bytes);
    ASSERT_TRUE(first && second);
    std::vector<Status> outcomes(entries.size());
    // Each thread writes only its own indices of `outcomes`, so the two never touch the same
    // element.
    const auto work = [&](platform::ZipArchive& archive, std::size_t from) {
        for (std::size_t i = from; i < entries.size(); i += 2)
            outcomes[i] = archive.Extract(i, out.string(), entries[i].name, {});
    };
    // The second handle takes the odd entries on another thread while the first takes the even
    // ones.
    std::thread other(work, std::ref(*second), 1);
    work(*first, 0);
    other.join();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(outcomes[i]) << i << ": " << outcomes[i].message;
        EXPECT_EQ(ReadLocal(out / entries[i].name), entries[i].data) << i;
    }
    EXPECT_EQ(OutNames().size(), entries.size());
}

TEST_P(ZipReaderTest, MissingTargetFolderFailsWithoutWriting) {
    const auto archive = Open({{"a.txt", "a"}});
    ASSERT_TRUE(archive);
    const Status written = archive->Extract(0, (folder / "nada").string(), "a.txt", {});
    // A missing target folder fails with the system's own message and a NotFound kind.
    EXPECT_EQ(written.message, "O sistema não pode encontrar o caminho especificado.");
    EXPECT_EQ(written.kind, ErrorKind::NotFound);
}

} // namespace
} // namespace olv::test
