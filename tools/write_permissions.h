#pragma once
// "Permissões": whether the ERP's shared folders on the server letter can be written.
#include "model/run_context.h"

#include <string>
#include <vector>

namespace olv::tools {

// Writes a test file "permis" + the current millisecond + ".txt" into each folder (a path
// such as "\olvaxen\dat\" under `letter`), one line per folder; a folder that fails does not
// stop the others. Nothing happens when the letter holds no ERP folder. The files stay.
void TestWritePermissions(model::RunContext& run, const std::string& letter, const std::vector<std::string>& folders);

} // namespace olv::tools
