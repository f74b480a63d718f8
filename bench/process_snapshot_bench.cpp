// One pass of a setup wait over the running processes, with as many processes running as the
// machine of a busy server has: children that sleep are started until /proc lists `--processos`
// (500 unless told). Run by hand:
//
//   process_snapshot_bench [--processos N] [benchmark options]
#include "platform/host_platform.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace olv;

int CountProcesses() {
    int count = 0;
    DIR* proc = ::opendir("/proc");
    while (const dirent* entry = proc ? ::readdir(proc) : nullptr)
        count += entry->d_name[0] >= '0' && entry->d_name[0] <= '9';
    if (proc)
        ::closedir(proc);
    return count;
}

std::vector<pid_t> StartSleepers(int wanted) {
    std::vector<pid_t> children;
    for (int missing = wanted - CountProcesses(); missing > 0; --missing) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child > 0)
            children.push_back(child);
    }
    return children;
}

void Snapshot(benchmark::State& state) {
    Settings settings;
    const auto host = platform::MakeHostPlatform(settings);
    platform::Processes& processes = host->Services().processes;
    std::size_t listed = 0;
    for (auto _ : state)
        listed = processes.SnapshotWithIds().size();
    state.counters["processes"] = static_cast<double>(listed);
}
BENCHMARK(Snapshot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    int wanted = 500;
    if (argc > 2 && std::strcmp(argv[1], "--processos") == 0) {
        wanted = std::atoi(argv[2]);
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    const auto children = StartSleepers(wanted);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const pid_t child : children) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return 0;
}
