#pragma once
// Windows tools mapped to a script that records every start: the tool's name and its
// arguments, one line per start ("regedit|" or "notepad|/tmp/.../estacao.ini|").
#include "tests/support/sandbox.h"

#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

class RecordingTools {
public:
    // Maps each tool ("regedit.exe") of `drives.settings` to the recorder under its name
    // without extension; rebuild the platform afterwards.
    RecordingTools(TempDriveMap& drives, const std::vector<std::string>& tools);
    // A program at a Windows path that records its starts the same way under `name`.
    void InstallProgram(const std::string& windowsPath, const std::string& name) const;
    // Waits for `count` starts and returns them sorted (started programs run side by side);
    // fewer when they do not come.
    std::vector<std::string> Starts(size_t count) const;

private:
    TempDriveMap& drives_;
    std::filesystem::path script_;
    std::filesystem::path record_;
};

} // namespace olv::test
