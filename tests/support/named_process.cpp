#include "tests/support/named_process.h"

#include "tests/support/process_table.h"

#include <chrono>
#include <csignal>
#include <random>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace olv::test {
namespace {

// Whether the process shows in /proc under its new program: its first argument is `name`.
bool Started(pid_t pid, const std::string& name) {
    const auto arguments = CommandLine(pid);
    return !arguments.empty() && arguments.front() == name;
}

} // namespace

std::string UniqueProgramName(const std::string& stem) {
    return stem + std::to_string(std::random_device()()) + std::to_string(std::random_device()()) + ".exe";
}

NamedProcess::NamedProcess(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    const auto program = folder / name;
    std::filesystem::copy_file("/bin/sleep", program, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Ends with the test program, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::execl(program.c_str(), name.c_str(), "infinity", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Until exec has happened the child is a copy of this test; a busy machine may take a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Started(pid_, name)) {
        if (std::chrono::steady_clock::now() > deadline) {
            Stop();
            throw std::runtime_error("the process " + name + " did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

NamedProcess::~NamedProcess() {
    Stop();
}

void NamedProcess::Stop() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace olv::test
