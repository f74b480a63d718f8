#include "platform/posix/windows_path.h"

#include <gtest/gtest.h>

namespace olv::platform::posix {
namespace {

TEST(WindowsPathTest, ParsesDrivesSharesAndPathsRelativeToTheCurrentFolder) {
    struct Case {
        const char* path;
        const char* current;
        const char* parsed; // joined again; nullptr when the path names nothing
    } const cases[] = {
        {"C:\\OLVAXEN\\exe", "", "C:\\OLVAXEN\\exe"},
        {"c:/olvaxen//exe/", "", "C:\\olvaxen\\exe"},
        {"S:OLVAXEN", "", "S:\\OLVAXEN"},
        {"C:\\a\\..\\..\\b\\.\\c", "", "C:\\b\\c"},
        {"\\\\servidor\\c\\olvaxen", "", "\\\\SERVIDOR\\C\\olvaxen"},
        {"\\\\servidor", "", nullptr},
        {"olvaxen\\exe", "C:\\tmp", "C:\\tmp\\olvaxen\\exe"},
        {"\\olvaxen", "C:\\tmp", "C:\\olvaxen"},
        {"olvaxen", "\\\\srv\\c\\x", "\\\\SRV\\C\\x\\olvaxen"},
        // No drive and no current folder, or a current folder that is itself relative: nothing,
        // and never a search without end.
        {"olvaxen", "", nullptr},
        {"", "", nullptr},
        {"\\olvaxen", "", nullptr},
        {"olvaxen", "olvaxen", nullptr},
        {"olvaxen", "\\tmp", nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseWindowsPath(c.path, c.current);
        if (!c.parsed) {
            EXPECT_FALSE(parsed) << c.path << " in " << c.current;
            continue;
        }
        ASSERT_TRUE(parsed) << c.path << " in " << c.current;
        EXPECT_EQ(JoinWindowsPath(*parsed), c.parsed) << c.path << " in " << c.current;
    }
}

} // namespace
} // namespace olv::platform::posix
