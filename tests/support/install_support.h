#pragma once
// Helpers for tests of the installation steps: programs written as scripts, waits for what a
// started program leaves, and log comparisons.
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::test {

// Writes an executable "#!/bin/sh" script with the given body at a Windows path.
void WriteScript(const TempDriveMap& drives, const std::string& windowsPath, const std::string& body);
// The same at a host path.
void WriteScript(const std::filesystem::path& path, const std::string& body);

// Waits until a started program has written at least `lines` lines into the file; false
// after `seconds` without them.
bool WaitForFile(const std::filesystem::path& path, size_t lines = 1, int seconds = 20);
std::string ReadHostFile(const std::filesystem::path& path);

// Whether `expected` occurs in `lines` in this order, other lines allowed in between.
::testing::AssertionResult ContainsInOrder(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& expected);
// Lines beginning with the prefix.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix);

} // namespace olv::test
