#include "install/process_exists.h"

#include "text/names.h"
#include "text/paths.h"

namespace olv::install {

bool ProcessExists(platform::Processes& processes, const std::string& name) {
    const std::string wanted = text::UpperAscii(name);
    bool found = false;
    for (const auto& executable : processes.Snapshot()) {
        if (text::UpperAscii(text::FileName(executable)) == wanted || text::UpperAscii(executable) == wanted)
            found = true;
    }
    return found;
}

} // namespace olv::install
