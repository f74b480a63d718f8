#include "tests/support/controlled_processes.h"

namespace olv::test {

std::vector<std::string> ControlledProcesses::Snapshot() {
    ++looks;
    std::vector<std::string> names;
    for (const auto& entry : table)
        names.push_back(entry.name);
    return names;
}

std::vector<platform::ProcessEntry> ControlledProcesses::SnapshotWithIds() {
    ++looks;
    return table;
}

} // namespace olv::test
