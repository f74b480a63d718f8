#include "install/process_exists.h"

#include "text/names.h"
#include "text/paths.h"

#include <algorithm>

namespace olv::install {
namespace {

bool SameProgram(const std::string& executable, const std::string& wanted) {
    return text::UpperAscii(text::FileName(executable)) == wanted || text::UpperAscii(executable) == wanted;
}

} // namespace

bool ProcessExists(platform::Processes& processes, const std::string& name) {
    return ProcessExists(processes.Snapshot(), name);
}

bool ProcessExists(const std::vector<std::string>& snapshot, const std::string& name) {
    const std::string wanted = text::UpperAscii(name);
    return std::any_of(snapshot.begin(), snapshot.end(),
                       [&](const std::string& executable) { return SameProgram(executable, wanted); });
}

std::optional<long> RunningProcessId(platform::Processes& processes, const std::string& name) {
    const std::string wanted = text::UpperAscii(name);
    for (const auto& entry : processes.SnapshotWithIds()) {
        if (SameProgram(entry.name, wanted))
            return entry.id;
    }
    return std::nullopt;
}

} // namespace olv::install
