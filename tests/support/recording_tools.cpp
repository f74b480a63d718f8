#include "tests/support/recording_tools.h"

#include "tests/support/install_support.h"
#include "tests/support/shell_quote.h"
#include "text/names.h"

#include <algorithm>
#include <sstream>

namespace olv::test {
namespace {

std::string RecorderBody(const std::filesystem::path& record) {
    // One line per start, written at once so that programs started together do not mix.
    return "line=\"$1|\"; shift; for a in \"$@\"; do line=\"$line$a|\"; done\n"
           "printf '%s\\n' \"$line\" >> " +
           Quoted(record.string());
}

} // namespace

RecordingTools::RecordingTools(TempDriveMap& drives, const std::vector<std::string>& tools)
    : drives_(drives), script_(drives.Root() / "ferramenta"), record_(drives.Root() / "iniciados.txt") {
    WriteScript(script_, RecorderBody(record_));
    for (const auto& tool : tools)
        drives.settings.tools[text::UpperAscii(tool)] = script_.string() + " " + tool.substr(0, tool.find('.'));
}

void RecordingTools::InstallProgram(const std::string& windowsPath, const std::string& name) const {
    WriteScript(drives_, windowsPath, "exec " + Quoted(script_.string()) + " " + name + " \"$@\"");
}

std::vector<std::string> RecordingTools::Starts(size_t count) const {
    (void)WaitForFile(record_, count);
    std::vector<std::string> starts;
    std::istringstream lines(ReadHostFile(record_));
    for (std::string line; std::getline(lines, line);)
        starts.push_back(line);
    std::sort(starts.begin(), starts.end());
    return starts;
}

} // namespace olv::test
