#include "tools/server_discovery.h"

namespace olv::tools {
namespace {

// The drive letter of the probe is fixed; the server letter of the window plays no part.
void ProbeDrive(platform::Files& files, SiteFields& fields) {
    if (files.DirectoryExists("s:\\olvaxen\\")) {
        fields.letterStatus = "Já existe.";
        fields.dictionaryPath = "S:\\olvaxen\\dat\\dtvdat_s.cdd";
    } else {
        fields.installRoot = "c:\\";
        fields.letterStatus = "s:\\olvaxen\\ não encontrado.";
    }
}

// The first candidate must hold the ERP's folder; of the second, the share itself suffices.
void ProbeServers(platform::Files& files, const std::string& first, const std::string& second, SiteFields& fields) {
    const std::string firstShare = "\\\\" + first + "\\c";
    if (files.DirectoryExists(firstShare + "\\olvaxen")) {
        fields.serverName = firstShare;
        fields.serverStatus = "Já existe.";
        return;
    }
    fields.serverStatus = firstShare + " não encontrado.";
    const std::string secondShare = "\\\\" + second + "\\c";
    if (files.DirectoryExists(secondShare)) {
        fields.serverName = secondShare;
        fields.serverStatus = "Já existe.";
        return;
    }
    fields.serverStatus += "   " + secondShare + " não encontrado.";
}

} // namespace

SiteFields DiscoverServer(platform::Files& files, const std::string& firstCandidate, const std::string& secondCandidate,
                          SiteFields fields) {
    ProbeDrive(files, fields);
    ProbeServers(files, firstCandidate, secondCandidate, fields);
    fields.dictionaryStatus = files.FileExists(fields.dictionaryPath) ? "Ok." : "Não encontrado.";
    return fields;
}

} // namespace olv::tools
