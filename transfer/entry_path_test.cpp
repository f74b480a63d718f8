/*
 * Runs SafeEntryPath over names that must stay inside the destination, checking how each splits
 * into folders and a file, and over names it must refuse.
 */
#include "transfer/entry_path.h"

#include <gtest/gtest.h>

namespace olv::transfer {
namespace {

TEST(SafeEntryPathTest, NamesThatStayInsideTheDestination) {
    struct Case {
        std::string name;
        bool folder;
        std::vector<std::string> folders;
        std::string file;
    };
    // "a/..b/c..d" keeps parts whose dots sit beside other characters, because only parts made
    // wholly of dots and spaces are refused.
    const Case cases[] = {
        {"setup.exe", false, {}, "setup.exe"},
        {"OLVAXEN/exe/x.exe", false, {"OLVAXEN", "exe"}, "x.exe"},
        {"OLVAXEN\\exe\\x.exe", false, {"OLVAXEN", "exe"}, "x.exe"},
        {"./a//b/./c.txt", false, {"a", "b"}, "c.txt"},
        {"rpt/", true, {"rpt"}, ""},
        {"./", true, {}, ""},
        {"a/..b/c..d", false, {"a", "..b"}, "c..d"},
        {"Relatórios/ação.rpt", false, {"Relatórios"}, "ação.rpt"},
    };
    for (const auto& c : cases) {
        const auto path = SafeEntryPath(c.name, c.folder);
        ASSERT_TRUE(path) << c.name;
        EXPECT_EQ(path->folders, c.folders) << c.name;
        EXPECT_EQ(path->file, c.file) << c.name;
    }
}

TEST(SafeEntryPathTest, NamesThatCouldLeaveItAreRefused) {
    // Windows would trim "a/.. /x" and "a/.../x" into "..", and "" or "." as a file entry leaves
    // no file name.
    for (const std::string name : {"../x", "a/../../x", "a\\..\\..\\x", "/etc/x", "\\x", "C:/x", "c:x", "a/C:/x",
                                   "a/b:stream", "a/.. /x", "a/.../x", "", "."}) {
        EXPECT_FALSE(SafeEntryPath(name, false)) << name;
    }
    EXPECT_FALSE(SafeEntryPath("../", true));
}

} // namespace
} // namespace olv::transfer
