#pragma once
// "Mapear": the server letter connected to the server's share, the outcome in words, and a
// look at whether the server's data dictionary can be seen.
#include "model/run_context.h"

#include <string>

namespace olv::tools {

// Connects `letter` ("S:") to `serverName` ("\\SERVIDOR\c"), logs the two "Resultado Mapear: "
// lines, opens the data folder in the file manager when the dictionary is seen through the
// letter, and shows both outcomes in a message box.
void MapServerDrive(model::RunContext& run, const std::string& letter, const std::string& serverName);

// The data-dictionary path turned to the server's dictionary: "c:\" becomes "s:\" and
// "_c.cdd" becomes "_s.cdd", in any letter case and wherever they occur. The letters are
// fixed, whatever the server letter.
std::string ServerDictionaryPath(const std::string& path);

} // namespace olv::tools
