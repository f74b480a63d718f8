#pragma once
// "Copiar estacao.ini": this computer's station file replaced by the server's copy.
#include "model/run_context.h"

namespace olv::config {

// Keeps the local estacao.ini (under the install root) as estacao<yymmddhhmmss>.ini and
// copies the server's (under the server letter) in its place when both exist, then points
// the file's server keys at the server letter and the server name. A key that cannot be
// written is shown in a message box; the keys written before it stay.
void CopyStationFile(model::RunContext& run, const std::string& root, const std::string& serverLetter,
                     const std::string& serverName);

} // namespace olv::config
