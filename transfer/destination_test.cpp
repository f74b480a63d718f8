/*
 * Checks that an existing file is found under one spelling by both lookups:
 * Destination::FilePlace, which goes through the destination's folded-name cache, and
 * Files::NativePath, which the other steps use. Each case gets its own numbered folder holding one
 * file, so no earlier case can match.
 */
#include "transfer/destination.h"

#include "platform/host_platform.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace olv::transfer {
namespace {

// The extraction finds existing files through its own cache of folded names; every other
// step finds them through the file backend. Both must take the same names for one file.
TEST(DestinationTest, NameCacheAgreesWithTheFileBackend) {
    // When same is true, both lookups must return the spelling on disk; otherwise neither treats
    // the existing file as a match and both keep the entry's own spelling, as with "ß.txt" against
    // "SS.txt", where one character would fold into two.
    const struct {
        const char* onDisk;
        const char* entry;
        bool same;
    } cases[] = {
        {"OLVAXEN.EXE", "olvaxen.exe", true},
        {"Olvaxen.exe", "OLVAXEN.exe", true},
        {"Ação.rpt", "AÇÃO.RPT", true},
        {"Relatório é.txt", "RELATÓRIO É.TXT", true},
        {"ÿ.txt", "Ÿ.txt", true},
        {"Łódź.txt", "łÓDŹ.TXT", true},
        {"acao.rpt", "ação.rpt", false},
        {"ß.txt", "SS.txt", false},
        {"a\xE7.txt", "a\xC7.txt", false},
        {"a\xE7.txt", "A\xE7.TXT", true},
        {"\xE2\x82.txt", "\xE2\x83.txt", false},
        {"olvaxen.ex", "olvaxen.exe", false},
    };
    test::TempDriveMap drives;
    const auto os = platform::MakeHostPlatform(drives.settings);
    platform::Files& files = os->Services().files;
    int number = 0;
    for (const auto& c : cases) {
        const std::string folder = "C:\\destino" + std::to_string(++number);
        drives.WriteFile(folder + "\\" + c.onDisk, "x");
        Destination destination(files, folder);
        ASSERT_TRUE(destination.Prepare().ok);
        const auto place = destination.FilePlace({}, c.entry);
        ASSERT_TRUE(place);
        const auto found = files.NativePath(folder + "\\" + c.entry);
        ASSERT_TRUE(found);

        const std::string expected = c.same ? c.onDisk : c.entry;
        EXPECT_EQ(place->fileName, expected) << c.onDisk << " / " << c.entry;
        EXPECT_EQ(std::filesystem::path(*found).filename().string(), expected) << c.onDisk << " / " << c.entry;
    }
}

} // namespace
} // namespace olv::transfer
