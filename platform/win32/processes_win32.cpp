#include "platform/win32/windows_api.h"

#include "platform/win32/errors_win32.h"
#include "platform/win32/processes_win32.h"
#include "platform/win32/shell_win32.h"
#include "platform/win32/wide.h"

#include <tlhelp32.h>

namespace olv::platform::win32 {
namespace {

int ShowState(WindowShow show) {
    return show == WindowShow::Hidden ? SW_HIDE : SW_SHOWNORMAL;
}

// The process's handle, held until this is destroyed; its exit code once it has ended.
class Win32StartedProgram : public StartedProgram {
public:
    explicit Win32StartedProgram(HANDLE process) : process_(process) {}
    ~Win32StartedProgram() override {
        if (process_)
            ::CloseHandle(process_);
    }
    Win32StartedProgram(const Win32StartedProgram&) = delete;
    Win32StartedProgram& operator=(const Win32StartedProgram&) = delete;

    std::optional<ProgramEnd> Ended() override {
        if (!process_ || ::WaitForSingleObject(process_, 0) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        if (!::GetExitCodeProcess(process_, &code))
            return std::nullopt;
        return ProgramEnd{static_cast<long>(code), std::nullopt};
    }

private:
    HANDLE process_;
};

} // namespace

std::string QuoteArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped; elsewhere they stay.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Before the closing quote they are doubled too.
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

std::vector<std::string> Win32Processes::Snapshot() {
    std::vector<std::string> names;
    for (auto& entry : SnapshotWithIds())
        names.push_back(std::move(entry.name));
    return names;
}

std::vector<ProcessEntry> Win32Processes::SnapshotWithIds() {
    std::vector<ProcessEntry> entries;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return entries;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
        entries.push_back({Narrow(entry.szExeFile), static_cast<long>(entry.th32ProcessID)});
    ::CloseHandle(snapshot);
    return entries;
}

Status Win32Processes::Start(const std::string& file, const std::string& arguments, const std::string& workingFolder,
                             WindowShow show) {
    return ShellStart(file, arguments, workingFolder, ShowState(show));
}

Status Win32Processes::StartWithArguments(const std::string& file, const std::vector<std::string>& arguments,
                                          const std::string& workingFolder, WindowShow show) {
    std::string line = QuoteArgument(file);
    for (const std::string& argument : arguments)
        line += " " + QuoteArgument(argument);
    std::wstring commandLine = Wide(line);
    const std::wstring folder = Wide(workingFolder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(ShowState(show));
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return LastErrorStatus();
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return Status::Ok();
}

Result<std::unique_ptr<StartedProgram>> Win32Processes::StartKept(const std::string& file, const std::string& arguments,
                                                                  const std::string& workingFolder, WindowShow show) {
    void* process = nullptr;
    if (Status started = ShellStart(file, arguments, workingFolder, ShowState(show), &process); !started)
        return started;
    return std::unique_ptr<StartedProgram>(std::make_unique<Win32StartedProgram>(static_cast<HANDLE>(process)));
}

} // namespace olv::platform::win32
