#pragma once
// The maintenance buttons that open the ERP's and Windows' tools and the settings files.
#include "model/run_context.h"

#include <string>

namespace olv::tools {

// "DbExplorer": the ERP's database explorer under the install root, when it is there.
void OpenDbExplorer(model::RunContext& run, const std::string& installRoot);

// "Estação", "Config": a settings file in Notepad, when it is there.
void OpenInNotepad(model::RunContext& run, const std::string& path);

} // namespace olv::tools
