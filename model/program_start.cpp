#include "model/program_start.h"

namespace olv::model {
namespace {

bool SayStart(model::RunContext& run, const std::string& file, const Status& started) {
    if (!started)
        run.Log("*** Não consegui executar " + file + ": " + started.message);
    return started.ok;
}

} // namespace

void StartProgram(model::RunContext& run, const std::string& file, const std::vector<std::string>& arguments) {
    auto& processes = run.Os().processes;
    if (!processes.HasTool(file)) {
        run.Log(file + " não tem equivalente neste computador.");
        return;
    }
    SayStart(run, file, processes.StartWithArguments(file, arguments, "", platform::WindowShow::Normal));
}

bool StartOrSay(model::RunContext& run, const std::string& file, const std::string& arguments,
                const std::string& folder, platform::WindowShow show) {
    return SayStart(run, file, run.Os().processes.Start(file, arguments, folder, show));
}

std::unique_ptr<platform::StartedProgram> StartKeptOrSay(model::RunContext& run, const std::string& file,
                                                         const std::string& arguments, const std::string& folder) {
    auto started = run.Os().processes.StartKept(file, arguments, folder, platform::WindowShow::Normal);
    if (!SayStart(run, file, started.AsStatus()))
        return nullptr;
    return std::move(started).Value();
}

} // namespace olv::model
