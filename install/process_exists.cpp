#include "install/process_exists.h"

#include "text/names.h"
#include "text/paths.h"

#include <algorithm>

namespace olv::install {

bool ProcessExists(platform::Processes& processes, const std::string& name) {
    return ProcessExists(processes.Snapshot(), name);
}

bool ProcessExists(const std::vector<std::string>& snapshot, const std::string& name) {
    const std::string wanted = text::UpperAscii(name);
    return std::any_of(snapshot.begin(), snapshot.end(), [&](const std::string& executable) {
        return text::UpperAscii(text::FileName(executable)) == wanted || text::UpperAscii(executable) == wanted;
    });
}

} // namespace olv::install
