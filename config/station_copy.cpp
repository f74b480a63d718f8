#include "config/station_copy.h"

#include "config/ini_key_editor.h"
#include "model/time_text.h"
#include "text/paths.h"

#include <vector>

namespace olv::config {
namespace {

struct StationKey {
    const char* section;
    const char* key;
    std::string value;
};

// The keys set in every case, in the order they are written.
std::vector<StationKey> StationKeys(const std::string& letter, const std::string& serverName) {
    return {
        {"servidor", "letra", letter},
        {"servidor", "nome", serverName},
        {"servidor", "path_sis", letter + "\\Olvaxen\\"},
        {"servidor", "path_rpt", letter + "\\Olvaxen\\rpt11\\"},
        {"NOTA_ENTRADA", "DIR_IMPORTA_XML", letter + "\\Olvaxen\\NF-e\\RECEBIDOS\\"},
        {"NF-ELET", "DIR_SAFEWEB", letter + "\\Olvaxen\\NF-e\\"},
        {"NF-ELET", "DIR_NOT_XML", letter + "\\Olvaxen\\NF-e\\xml\\"},
    };
}

void ReplaceByServerCopy(model::RunContext& run, const std::string& root, const std::string& local,
                         const std::string& server) {
    auto& files = run.Os().files;
    const std::string kept = root + "olvaxen\\exe\\estacao" + model::CompactStamp(run.Os().clock.Now()) + ".ini";
    if (!files.Move(local, kept)) {
        run.Log("*** Não renomeei " + local + " ");
        return;
    }
    run.Log("Renomeei " + local);
    const std::string route = server + " para " + local;
    run.Log(files.Copy(server, local, true) ? "Copiei " + route : "NÃO Copiei " + route);
}

} // namespace

void CopyStationFile(model::RunContext& run, const std::string& root, const std::string& serverLetter,
                     const std::string& serverName) {
    // Anything but a drive would make the server's file a path relative to the current folder
    // and write a letter the ERP cannot use.
    if (!text::IsDrive(serverLetter)) {
        run.Log("*** Letra do servidor inválida: \"" + serverLetter + "\"");
        return;
    }
    const std::string local = root + "olvaxen\\exe\\estacao.ini";
    const std::string server = serverLetter + "\\olvaxen\\exe\\estacao.ini";
    auto& files = run.Os().files;
    const bool serverFound = files.FileExists(server);
    if (files.FileExists(local) && serverFound)
        ReplaceByServerCopy(run, root, local, server);

    IniKeyEditor ini(files, local);
    const auto keys = StationKeys(serverLetter, serverName);
    for (const StationKey& key : keys) {
        if (!ini.WriteString(key.section, key.key, key.value)) {
            run.Host().ShowMessage("Unable to write to " + ini.FileName());
            return;
        }
    }
    // Without the server's copy the button did not copy: it says so, and what it did instead.
    if (!serverFound)
        run.Log("*** Não encontrei " + server + ": nada copiado; gravei " + std::to_string(keys.size()) +
                " chaves do servidor em " + local);
}

} // namespace olv::config
