#include "tools/program_start.h"

namespace olv::tools {

void StartProgram(ToolContext& context, const std::string& file, const std::vector<std::string>& arguments) {
    auto& processes = context.os.processes;
    if (!processes.HasTool(file)) {
        context.Log(file + " não tem equivalente neste computador.");
        return;
    }
    const Status started = processes.StartWithArguments(file, arguments, "", platform::WindowShow::Normal);
    if (!started)
        context.Log("*** Não consegui executar " + file + ": " + started.message);
}

} // namespace olv::tools
