#pragma once
// The "stat" file of every running process, kept open from one pass over /proc to the next:
// reading an open file again is one system call instead of three, and a setup wait makes a pass
// every second. An open file stays bound to its process: after an exec it shows the new name,
// and once the process is gone it reads nothing, even when its number went to a new process.
#include <cstddef>
#include <map>
#include <string_view>

namespace olv::platform::posix {

class ProcessStatFiles {
public:
    // The start of a stat line: the name and the state, with room for a kernel thread's longer name.
    static constexpr std::size_t kLineStart = 256;

    ProcessStatFiles();
    ~ProcessStatFiles();
    ProcessStatFiles(const ProcessStatFiles&) = delete;
    ProcessStatFiles& operator=(const ProcessStatFiles&) = delete;

    // The start of the stat line of the process `pid` ("1234"), read into `buffer`; empty when
    // the process is gone. Not for two threads at once.
    std::string_view Read(int procFolder, const char* pid, char (&buffer)[kLineStart]);
    // Closes the files of the processes that this pass did not read: they ended.
    void EndPass();

private:
    struct Kept {
        int fd;
        unsigned pass;
    };
    std::string_view Reread(std::map<long, Kept>::iterator kept, char (&buffer)[kLineStart]);

    std::map<long, Kept> kept_;
    std::size_t limit_;
    unsigned pass_ = 0;
};

} // namespace olv::platform::posix
