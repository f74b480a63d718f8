#pragma once
// One computer's last run as the site keeps it: the fields of the unattended result, the
// computer's role and the packages it used with where each came from.
#include "platform/status.h"

#include <string>
#include <string_view>
#include <vector>

namespace olv::site {

struct PackageUse {
    std::string file;
    std::string origin; // "servidor" or "fabricante"
};

struct SiteRecord {
    std::string version;
    std::string computer;
    std::string role;         // "Servidor" or "Estação"
    std::string installation; // "1ª Instalação" or "Re-Instalar"
    std::string root, letter, server;
    std::string start, end; // yyyy-mm-ddThh:mm:ss
    long long seconds = 0;
    std::vector<std::string> failureLines;
    std::string savedLog; // where the computer saved it, as a Windows path
    std::string logCopy;  // the copy's file name beside the result; empty when none
    std::vector<PackageUse> packages;
    int exitStatus = 0;

    bool Failed() const { return exitStatus != 0; }
    int FromServer() const;
    int FromMaker() const;
};

std::string RecordJson(const SiteRecord& record);
Result<SiteRecord> RecordFromJson(std::string_view json);

} // namespace olv::site
