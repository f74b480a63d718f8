#include "tests/layers/include_rule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace olv::layers {
namespace {

namespace fs = std::filesystem;

TEST(IncludeRule, TellsDownwardFromUpwardAndSideways) {
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    };
    const Case cases[] = {
        {"install/folders.cpp", "install/folders.h", true},
        {"install/folders.cpp", "transfer/ftp_transfer.h", true},
        {"install/folders.cpp", "model/run_context.h", true},
        {"model/run_context.h", "platform/host.h", true},
        {"platform/posix/files_posix.cpp", "text/path.h", true},
        {"app/form.cpp", "install/installation_run.h", true},
        {"checks/run_checks.cpp", "install/packages.h", true},
        {"app/form_checks.cpp", "checks/run_checks.h", true},
        {"gui/qt/window.cpp", "gui/window.h", true},
        {"gui/qt/window.cpp", "gui/qt/look.h", true},
        {"main/main.cpp", "gui/qt/main_window.h", true},
        {"model/run_context.h", "transfer/server_sums.h", false},  // up
        {"transfer/ftp_transfer.cpp", "app/form.h", false},        // up
        {"platform/settings.cpp", "model/run_log.h", false},       // up
        {"transfer/ftp_transfer.cpp", "config/ini_text.h", false}, // beside
        {"gui/qt/window.cpp", "gui/win32/look.h", false},          // another front end
        {"cli/options.cpp", "gui/qt/look.h", false},
        {"app/form.cpp", "gui/window.h", false},
        {"install/folders.cpp", "tests/support/sandbox.h", false},
        {"install/steps.cpp", "checks/run_checks.h", false}, // up
        {"checks/run_checks.cpp", "app/form.h", false},      // up
    };
    for (const auto& c : cases)
        EXPECT_EQ(!IncludeViolation(c.file, c.included).has_value(), c.allowed) << c.file << " -> " << c.included;
}

std::vector<std::string> IncludesOf(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    std::ifstream in(file);
    std::smatch match;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, match, include))
            found.push_back(match[1]);
    return found;
}

bool IsSource(const fs::path& path) {
    const auto ext = path.extension();
    return ext == ".cpp" || ext == ".h";
}

bool IsTest(const fs::path& path) {
    const auto stem = path.stem().string();
    return stem.size() > 5 && stem.substr(stem.size() - 5) == "_test";
}

TEST(IncludeRule, EveryIncludeOfTheTreeFollowsTheLayers) {
    const fs::path root = OLV_SOURCE_DIR;
    int checked = 0;
    for (const char* top : {"text", "platform", "model", "transfer", "config", "dataaccess", "tools", "site", "install",
                            "checks", "app", "gui", "cli", "main"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()) || IsTest(entry.path()))
                continue;
            const auto file = entry.path().lexically_relative(root).generic_string();
            for (const auto& included : IncludesOf(entry.path())) {
                ++checked;
                const auto violation = IncludeViolation(file, included);
                EXPECT_FALSE(violation) << *violation;
            }
        }
    }
    EXPECT_GT(checked, 100); // the walk found the tree
}

} // namespace
} // namespace olv::layers
