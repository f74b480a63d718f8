#include "tools/maintenance_tools.h"

#include "model/program_start.h"

namespace olv::tools {

void OpenDbExplorer(model::RunContext& run, const std::string& installRoot) {
    const std::string path = installRoot + "olvaxen\\exe\\dbexplor.exe";
    if (run.Os().files.FileExists(path))
        model::StartProgram(run, path);
    else
        run.Log("Não encontrado: " + path);
}

void OpenInNotepad(model::RunContext& run, const std::string& path) {
    run.Log("Abrir " + path);
    if (run.Os().files.FileExists(path))
        model::StartProgram(run, "notepad.exe", {path});
    else
        run.Log("*** Não encontrado: " + path);
}

} // namespace olv::tools
