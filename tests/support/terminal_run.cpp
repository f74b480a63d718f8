/*
 * Forks a child on a fresh pseudo-terminal and runs the command through /bin/sh -c in it. The
 * parent reads the master side until the terminal closes, then reaps the child to get its exit
 * status.
 */
#include "tests/support/terminal_run.h"

#include <cerrno>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace olv::test {

TerminalRun RunOnTerminal(const std::string& command) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        throw std::runtime_error("forkpty failed");
    // In the child, exec replaces the process, so reaching _exit means exec itself failed, and 127
    // reports that.
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    TerminalRun run;
    char buffer[4096];
    // Reads until read gives 0 or an error other than EINTR; an interrupted read is retried.
    for (;;) {
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got > 0)
            run.output.append(buffer, static_cast<size_t>(got));
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break; // the terminal closes (EIO) once the command and its children are gone
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code, so the status is -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace olv::test
