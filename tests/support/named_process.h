#pragma once
// A real process running under a chosen executable name (a copy of sleep), ended on destruction.
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace olv::test {

class NamedProcess {
public:
    NamedProcess(const std::filesystem::path& folder, const std::string& name, double seconds = 30);
    ~NamedProcess();
    void Stop();
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

} // namespace olv::test
