#pragma once
// Running processes and starting programs.
#include "platform/status.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace olv::platform {

enum class WindowShow { Normal, Hidden };

struct ProcessEntry {
    std::string name; // the executable's name, as the system reports it
    long id = 0;      // 0 when the backend cannot tell
};

// How a started program ended: its exit code, or the signal that ended it (where the system
// has signals).
struct ProgramEnd {
    long code = 0;
    std::optional<int> signal;
};

// A program started and kept hold of, so that its end can be read.
class StartedProgram {
public:
    virtual ~StartedProgram() = default;
    // How it ended; nothing while it still runs. Never waits.
    virtual std::optional<ProgramEnd> Ended() = 0;
};

class Processes {
public:
    virtual ~Processes() = default;
    // Whether a Windows tool ("regedit.exe") has an equivalent that can be started on this
    // host. A program named by its path is not a tool: true.
    virtual bool HasTool(const std::string& file) = 0;
    // Executable names of every running process, as the system reports them.
    virtual std::vector<std::string> Snapshot() = 0;
    // The same with each process's id, for telling the user which process a wait is for.
    virtual std::vector<ProcessEntry> SnapshotWithIds() {
        std::vector<ProcessEntry> entries;
        for (auto& name : Snapshot())
            entries.push_back({std::move(name), 0});
        return entries;
    }
    // Starts a program (a Windows path or a tool name) without waiting for it. Arguments
    // are one string, as the shell takes them; the backend splits them into a vector and
    // never passes them through a command interpreter.
    virtual Status Start(const std::string& file, const std::string& arguments, const std::string& workingFolder,
                         WindowShow show) = 0;
    // The same with the arguments one by one, each handed over exactly as given: for paths and
    // names typed by the user, which may hold blanks or quotes.
    virtual Status StartWithArguments(const std::string& file, const std::vector<std::string>& arguments,
                                      const std::string& workingFolder, WindowShow show) = 0;
    // Starts a program as Start does and keeps hold of it, for the setup programs whose exit
    // code tells what they did. Fails, as Start does, when the program cannot be started.
    virtual Result<std::unique_ptr<StartedProgram>> StartKept(const std::string& file, const std::string& arguments,
                                                              const std::string& workingFolder, WindowShow show) = 0;
};

} // namespace olv::platform
