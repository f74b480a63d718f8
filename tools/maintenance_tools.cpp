#include "tools/maintenance_tools.h"

#include "tools/program_start.h"

namespace olv::tools {

void OpenDbExplorer(model::RunContext& run, const std::string& installRoot) {
    const std::string path = installRoot + "olvaxen\\exe\\dbexplor.exe";
    if (run.Os().files.FileExists(path))
        StartProgram(run, path);
    else
        run.Log("Não encontrado: " + path);
}

void OpenInNotepad(model::RunContext& run, const std::string& path) {
    run.Log("Abrir " + path);
    if (run.Os().files.FileExists(path))
        StartProgram(run, "notepad.exe", {path});
    else
        run.Log("*** Não encontrado: " + path);
}

} // namespace olv::tools
