#include "tests/support/step_view.h"

namespace olv::test {

StepView::StepView(platform::Platform& os, platform::Host& host, const Settings& settings)
    : InstallView(os, host, settings, log_, progress_), database_(os.database.NewConnection()) {
    passMilliseconds = 0;
}

bool StepView::Option(std::string_view caption) const {
    const auto set = options.find(std::string(caption));
    return set == options.end() || set->second;
}

std::vector<std::string> StepView::LogLines() const {
    std::vector<std::string> lines;
    for (const auto& line : log_.Lines())
        lines.push_back(line.text);
    return lines;
}

StepSandbox::StepSandbox() : os(platform::MakeHostPlatform(drives.settings)) {
    view = std::make_unique<StepView>(os->Services(), host, drives.settings);
}

} // namespace olv::test
