#include "tools/maintenance_tools.h"

#include "tools/program_start.h"

namespace olv::tools {

void OpenDbExplorer(ToolContext& context, const std::string& installRoot) {
    const std::string path = installRoot + "olvaxen\\exe\\dbexplor.exe";
    if (context.os.files.FileExists(path))
        StartProgram(context, path);
    else
        context.Log("Não encontrado: " + path);
}

void OpenInNotepad(ToolContext& context, const std::string& path) {
    context.Log("Abrir " + path);
    if (context.os.files.FileExists(path))
        StartProgram(context, "notepad.exe", {path});
    else
        context.Log("*** Não encontrado: " + path);
}

} // namespace olv::tools
