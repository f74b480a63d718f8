#include "platform/posix/processes_posix.h"

#include "platform/posix/errors.h"
#include "text/names.h"
#include "text/paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace olv::platform::posix {
namespace {

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a small file of one process's folder with three system calls and no buffering.
std::string ReadSmall(int procFolder, const std::string& path) {
    const int fd = ::openat(procFolder, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string bytes(4096, '\0');
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// The name cut to 15 characters and the state, both from the one line of "stat":
// "pid (name) S ...", where the name itself may hold blanks and parentheses.
struct StatLine {
    std::string name;
    char state = '?';
};

StatLine ParseStat(std::string_view stat) {
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return {};
    return {std::string(stat.substr(open + 1, close - open - 1)), close + 2 < stat.size() ? stat[close + 2] : '?'};
}

bool IsProcessNumber(const char* name) {
    if (!*name)
        return false;
    for (; *name; ++name) {
        if (!std::isdigit(static_cast<unsigned char>(*name)))
            return false;
    }
    return true;
}

// The kernel cuts the name to 15 characters; the full one comes from the command line.
std::string FullName(int procFolder, const std::string& pid, const std::string& cut) {
    if (cut.size() < 15)
        return cut;
    const std::string line = ReadSmall(procFolder, pid + "/cmdline");
    for (std::size_t at = 0; at < line.size();) {
        const auto end = std::min(line.find('\0', at), line.size());
        const std::string base = BaseName(line.substr(at, end - at));
        if (base.size() > cut.size() && base.compare(0, cut.size(), cut) == 0)
            return base;
        at = end + 1;
    }
    return cut;
}

bool HasFolder(const std::string& file) {
    return file.find_first_of("\\/:") != std::string::npos;
}

bool IsWindowsPath(const std::string& argument) {
    return text::IsDrivePath(argument) || argument.rfind("\\\\", 0) == 0;
}

// A started program writes nothing into this program's output (a script reads it as the log)
// nor reads its input: it gets the null device for all three, as a Windows program started from
// a window has no console.
void DetachStandardStreams() {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0)
        return;
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::dup2(null, stream);
    if (null > STDERR_FILENO)
        ::close(null);
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> parts;
    std::string part;
    bool inQuotes = false, inPart = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            inQuotes = !inQuotes;
            inPart = true;
        } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
            part += '"';
            inPart = true;
            ++i;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (inPart)
                parts.push_back(part);
            part.clear();
            inPart = false;
        } else {
            part += c;
            inPart = true;
        }
    }
    if (inPart)
        parts.push_back(part);
    return parts;
}

bool PosixProcesses::HasTool(const std::string& file) {
    if (HasFolder(file))
        return true;
    const auto tool = tools_.find(text::UpperAscii(file));
    return tool != tools_.end() && !tool->second.empty();
}

std::vector<std::string> PosixProcesses::Snapshot() {
    std::vector<std::string> names;
    for (auto& entry : SnapshotWithIds())
        names.push_back(std::move(entry.name));
    return names;
}

std::vector<ProcessEntry> PosixProcesses::SnapshotWithIds() {
    std::vector<ProcessEntry> entries;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return entries;
    const int procFolder = ::dirfd(proc);
    const std::lock_guard lock(statFilesInUse_);
    while (const dirent* entry = ::readdir(proc)) {
        if (!IsProcessNumber(entry->d_name))
            continue;
        char line[ProcessStatFiles::kLineStart];
        const StatLine stat = ParseStat(statFiles_.Read(procFolder, entry->d_name, line));
        if (stat.state == 'Z' || stat.name.empty())
            continue;
        entries.push_back({FullName(procFolder, entry->d_name, stat.name), std::stol(entry->d_name)});
    }
    statFiles_.EndPass();
    ::closedir(proc);
    return entries;
}

Status PosixProcesses::Start(const std::string& file, const std::string& arguments, const std::string& workingFolder,
                             WindowShow show) {
    return StartWithArguments(file, SplitCommandLine(arguments), workingFolder, show);
}

Result<PosixProcesses::Launch> PosixProcesses::Prepare(const std::string& file,
                                                       const std::vector<std::string>& arguments,
                                                       const std::string& workingFolder) {
    Launch launch;
    if (HasFolder(file)) {
        const auto native = files_.NativePath(file);
        struct stat info {};
        if (!native || ::stat(native->c_str(), &info) != 0)
            return ErrnoStatus(ENOENT);
        if (!S_ISREG(info.st_mode) || ::access(native->c_str(), X_OK) != 0)
            return ErrnoStatus(EACCES);
        launch.argv.push_back(*native);
    } else {
        // A Windows tool: its host equivalent, or nothing when there is none.
        if (!HasTool(file))
            return ErrnoStatus(ENOENT);
        launch.argv = SplitCommandLine(tools_.at(text::UpperAscii(file)));
    }
    const bool tool = !HasFolder(file);
    for (const auto& argument : arguments) {
        // A host tool cannot open a Windows path: give it the host's own path.
        const auto native = tool && IsWindowsPath(argument) ? files_.NativePath(argument) : std::nullopt;
        launch.argv.push_back(native ? *native : argument);
    }
    if (!workingFolder.empty()) {
        const auto native = files_.NativePath(workingFolder);
        if (!native)
            return ErrnoStatus(ENOENT);
        launch.folder = *native;
    }
    return launch;
}

namespace {

// In the child: into the folder and over to the program; what failed goes back through `errors`.
[[noreturn]] void BecomeProgram(const std::string& folder, std::vector<char*>& args, int errors) {
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        const int error = errno;
        (void)::write(errors, &error, sizeof error);
        ::_exit(127);
    }
    DetachStandardStreams();
    ::execvp(args[0], args.data());
    const int error = errno;
    (void)::write(errors, &error, sizeof error);
    ::_exit(127);
}

std::vector<char*> Arguments(std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    return args;
}

// The errno the child sent before it could run the program, or 0 once the program runs (the
// pipe closes on exec).
int StartError(int errors) {
    int error = 0;
    const ssize_t got = ::read(errors, &error, sizeof error);
    ::close(errors);
    return got == sizeof error ? error : 0;
}

class PosixStartedProgram : public StartedProgram {
public:
    explicit PosixStartedProgram(pid_t pid) : pid_(pid) {}
    // A program still running when nobody asks any more is left to run; it is not reaped.
    ~PosixStartedProgram() override = default;

    std::optional<ProgramEnd> Ended() override {
        if (end_)
            return end_;
        int status = 0;
        const pid_t got = ::waitpid(pid_, &status, WNOHANG);
        if (got != pid_)
            return std::nullopt;
        if (WIFSIGNALED(status))
            end_ = ProgramEnd{128 + WTERMSIG(status), WTERMSIG(status)};
        else
            end_ = ProgramEnd{WEXITSTATUS(status), std::nullopt};
        return end_;
    }

private:
    pid_t pid_;
    std::optional<ProgramEnd> end_;
};

} // namespace

namespace {

struct Forked {
    pid_t child;
    int errors; // the read end of the pipe StartError reads
};

// Forks the child that becomes the program. Detached, it goes through an intermediate child that
// exits at once, so that no zombie is left; `child` is then that intermediate one.
Result<Forked> ForkProgram(const std::string& folder, std::vector<std::string>& argv, bool detached) {
    std::vector<char*> args = Arguments(argv);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return ErrnoStatus(errno);
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return ErrnoStatus(error);
    }
    if (child == 0) {
        ::setsid();
        if (detached && ::fork() != 0)
            ::_exit(0);
        BecomeProgram(folder, args, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    return Forked{child, pipeFds[0]};
}

} // namespace

Status PosixProcesses::StartWithArguments(const std::string& file, const std::vector<std::string>& arguments,
                                          const std::string& workingFolder, WindowShow) {
    auto launch = Prepare(file, arguments, workingFolder);
    if (!launch)
        return launch.AsStatus();
    // Started and forgotten.
    const auto forked = ForkProgram(launch->folder, launch->argv, true);
    if (!forked)
        return forked.AsStatus();
    ::waitpid(forked->child, nullptr, 0);
    const int error = StartError(forked->errors);
    return error ? ErrnoStatus(error) : Status::Ok();
}

Result<std::unique_ptr<StartedProgram>> PosixProcesses::StartKept(const std::string& file, const std::string& arguments,
                                                                  const std::string& workingFolder, WindowShow) {
    auto launch = Prepare(file, SplitCommandLine(arguments), workingFolder);
    if (!launch)
        return launch.AsStatus();
    const auto forked = ForkProgram(launch->folder, launch->argv, false);
    if (!forked)
        return forked.AsStatus();
    if (const int error = StartError(forked->errors)) {
        ::waitpid(forked->child, nullptr, 0);
        return ErrnoStatus(error);
    }
    return std::unique_ptr<StartedProgram>(std::make_unique<PosixStartedProgram>(forked->child));
}

} // namespace olv::platform::posix
