#include "tests/support/named_process.h"

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace olv::test {

NamedProcess::NamedProcess(const std::filesystem::path& folder, const std::string& name, double seconds) {
    std::filesystem::create_directories(folder);
    const auto program = folder / name;
    std::filesystem::copy_file("/bin/sleep", program, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string duration = std::to_string(seconds);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::execl(program.c_str(), name.c_str(), duration.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The name shows in /proc once exec has happened.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
