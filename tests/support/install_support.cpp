#include "tests/support/install_support.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace olv::test {

void WriteScript(const std::filesystem::path& path, const std::string& body) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
}

void WriteScript(const TempDriveMap& drives, const std::string& windowsPath, const std::string& body) {
    WriteScript(drives.Host(windowsPath), body);
}

bool WaitForFile(const std::filesystem::path& path, size_t lines, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const auto written = [&] {
        const std::string text = ReadHostFile(path);
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines;
    };
    while (!written()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

::testing::AssertionResult ContainsInOrder(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& expected) {
    size_t next = 0;
    for (const auto& line : lines) {
        if (next < expected.size() && line == expected[next])
            ++next;
    }
    if (next == expected.size())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "missing, in order: \"" << expected[next] << "\"\nlog:\n";
    for (const auto& line : lines)
        failure << "  " << line << "\n";
    return failure;
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& line : lines) {
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    }
    return found;
}

} // namespace olv::test
