// Real processes under Windows: a small helper program records the arguments it was given
// and runs until told to stop.
#include "platform/win32/processes_win32.h"
#include "tests/windows/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace olv::platform::win32 {
namespace {

TEST(QuoteArgumentTest, TheStartedProgramReadsEachArgumentBack) {
    struct Case {
        std::string argument;
        std::string quoted;
    };
    const Case cases[] = {
        {"simples", "simples"},
        {"", "\"\""},
        {"com espaço", "\"com espaço\""},
        {"C:\\Program Files\\", "\"C:\\Program Files\\\\\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"C:\\olvaxen\\exe", "C:\\olvaxen\\exe"},
        {"tab\there", "\"tab\there\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.argument;
}

class Win32ProcessesTest : public ::testing::Test {
protected:
    // Waits, boundedly, until `done` holds; the bound only keeps a broken run from hanging.
    template <typename Condition> static bool Eventually(Condition done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    bool Running(const std::string& name) {
        const auto names = processes.Snapshot();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    test::TempFolder temp;
    Win32Processes processes;
};

TEST_F(Win32ProcessesTest, ArgumentsArriveOneByOneAsGiven) {
    const std::string record = temp / "argumentos.txt";
    const std::vector<std::string> arguments = {"record",  record, "com espaço",          "aspas \"dentro\"",
                                                "barra\\", "",     "C:\\Program Files\\", "ação"};
    ASSERT_TRUE(processes.StartWithArguments(OLV_ARGUMENTS_HELPER, arguments, temp.Path(), WindowShow::Hidden));
    ASSERT_TRUE(Eventually([&] { return !test::Slurp(record).empty(); }));
    std::string expected;
    for (std::size_t i = 2; i < arguments.size(); ++i)
        expected += "[" + arguments[i] + "]\n";
    expected += "cwd " + temp.Path() + "\n";
    EXPECT_EQ(test::Slurp(record), expected);
}

TEST_F(Win32ProcessesTest, TheSnapshotNamesARunningProgramByItsBareName) {
    const std::string name = test::UniqueName("Setup") + ".exe";
    const std::string program = temp / name;
    std::filesystem::copy_file(OLV_ARGUMENTS_HELPER, program);
    const std::string stop = temp / "parar";
    ASSERT_TRUE(processes.Start(program, "wait \"" + stop + "\"", temp.Path(), WindowShow::Hidden));
    EXPECT_TRUE(Eventually([&] { return Running(name); }));
    const auto entries = processes.SnapshotWithIds();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const ProcessEntry& e) { return e.name == name; });
    ASSERT_NE(it, entries.end());
    EXPECT_GT(it->id, 0);
    test::Spill(stop, "");
    EXPECT_TRUE(Eventually([&] { return !Running(name); }));
}

TEST_F(Win32ProcessesTest, AProgramThatIsNotThereIsSaid) {
    const Status shell = processes.Start(temp / "falta.exe", "", "", WindowShow::Normal);
    EXPECT_FALSE(shell);
    EXPECT_FALSE(shell.message.empty());
    const Status direct = processes.StartWithArguments(temp / "falta.exe", {}, "", WindowShow::Normal);
    EXPECT_EQ(direct.kind, ErrorKind::NotFound) << direct.message;
}

} // namespace
} // namespace olv::platform::win32
