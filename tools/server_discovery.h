#pragma once
// "Descobrir Servidor": finds the server's disk under the drive S: and the server among two
// conventional computer names, and fills the site fields from what it finds.
#include "platform/files.h"

#include <string>

namespace olv::tools {

// The fields discovery reads and sets.
struct SiteFields {
    std::string installRoot;
    std::string serverName;
    std::string dictionaryPath;
    std::string letterStatus;
    std::string serverStatus;
    std::string dictionaryStatus;
};

// The fields after the drive probe, the two candidates' probes (the second is tried only
// when the first is not found) and the dictionary test. Logs nothing.
SiteFields DiscoverServer(platform::Files& files, const std::string& firstCandidate, const std::string& secondCandidate,
                          SiteFields fields);

} // namespace olv::tools
