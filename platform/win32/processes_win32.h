#pragma once
// Processes of Windows: the tool-help snapshot, programs started through the shell or, with
// their arguments one by one, by CreateProcessW.
#include "platform/processes.h"

namespace olv::platform::win32 {

class Win32Processes : public Processes {
public:
    // Every Windows tool is there on Windows.
    bool HasTool(const std::string&) override { return true; }
    std::vector<std::string> Snapshot() override;
    std::vector<ProcessEntry> SnapshotWithIds() override;
    Status Start(const std::string& file, const std::string& arguments, const std::string& workingFolder,
                 WindowShow show) override;
    Status StartWithArguments(const std::string& file, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, WindowShow show) override;
    Result<std::unique_ptr<StartedProgram>> StartKept(const std::string& file, const std::string& arguments,
                                                      const std::string& workingFolder, WindowShow show) override;
};

// One argument as a command line holds it, so that the started program's runtime reads it
// back exactly: quoted when it has blanks or quotes or is empty, with the backslashes before
// a quote doubled.
std::string QuoteArgument(const std::string& argument);

} // namespace olv::platform::win32
