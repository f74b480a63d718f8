#pragma once
// A real process running under a chosen executable name (a copy of sleep): it runs until it is
// stopped, destroyed or the test program ends.
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace olv::test {

class NamedProcess {
public:
    NamedProcess(const std::filesystem::path& folder, const std::string& name);
    ~NamedProcess();
    void Stop();
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// A program name no other process has: `stem`, random digits and ".exe", longer than the 15
// characters the kernel keeps of a process name.
std::string UniqueProgramName(const std::string& stem);

} // namespace olv::test
