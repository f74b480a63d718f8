#include "tools/program_start.h"

namespace olv::tools {

void StartProgram(model::RunContext& run, const std::string& file, const std::vector<std::string>& arguments) {
    auto& processes = run.Os().processes;
    if (!processes.HasTool(file)) {
        run.Log(file + " não tem equivalente neste computador.");
        return;
    }
    const Status started = processes.StartWithArguments(file, arguments, "", platform::WindowShow::Normal);
    if (!started)
        run.Log("*** Não consegui executar " + file + ": " + started.message);
}

} // namespace olv::tools
