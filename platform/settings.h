#pragma once
// The values the installer needs from outside: the maker's servers and pages, the site
// templates, and how Windows names (drives, shares, special folders, tools) map onto this host.
#include "platform/status.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace olv {

// The [modelos] settings that go into the ERP's settings files, by their names in the
// settings file; any other name there is a mistake.
inline constexpr const char* kTemplateSettings[] = {
    "contato_fabricante", "atendimento_fabricante", "contabilidade", "smtp_notas",
    "pop_notas",          "remetente_notas",        "senha_notas",   "copia_notas"};
// The one among them that is a password.
inline constexpr const char kMailPasswordSetting[] = "senha_notas";

struct Settings {
    std::string sourceFile; // the file these values came from

    // The maker's FTP server. The password is a secret: never logged, shown or uploaded.
    std::string ftpHost = "ftp.olvaxen.com.br";
    int ftpPort = 21;
    std::string ftpUser = "olvaxen";
    std::string ftpPassword;
    // Bounds of every exchange with it: opening the connection (log-in included), and a
    // silence of the server in the middle of an exchange.
    int ftpConnectSeconds = 15;
    int ftpStallSeconds = 60;
    // A transfer slower than this many KiB per second, over as long as the silence bound, fails
    // as a silent one does; 0 lets any speed go on.
    int ftpLowSpeedKilobytes = 1;
    // How many times a download that broke off after its data started is tried in all.
    int ftpTries = 3;
    // Refuse a package whose server folder publishes no SHA-256 sum for it.
    bool requireSha256 = false;
    // A workstation takes a package from the site's server when its sum proves it current.
    bool packagesFromServer = true;

    std::string publicAddressUrl = "http://checkip.dyndns.org";
    std::string supportChatUrl = "https://www.olvaxen.com.br/suporte";
    std::string supportPhone = "(54) 3200-0000";
    std::string firstServerCandidate = "SERVIDOR";
    std::string secondServerCandidate = "SERVER";

    // Values placed into the site settings files, by the names of kTemplateSettings.
    std::map<std::string, std::string> templates;

    // Drive letter (upper case) -> host folder.
    std::map<char, std::string> drives;
    // Network share "\\SERVER\SHARE" (upper case) -> host folder.
    std::map<std::string, std::string> shares;
    // Windows special folders, as Windows paths: 16 = desktop, 9 = Send To, 37 = system.
    std::map<int, std::string> specialFolders;
    // Windows tool file name (upper case, e.g. "NOTEPAD.EXE") -> host program; empty = none.
    std::map<std::string, std::string> tools;
    // Where the installer keeps the registry keys that have no host equivalent.
    std::string stateFolder;

    // The passwords among these values (FTP, mailbox), which nothing may show, save or send.
    std::vector<std::string> Secrets() const;
};

// Reads a settings file. A missing file, one that is not a regular file, one without any
// section and a malformed line fail with a message naming the file (and the line).
Result<Settings> LoadSettings(const std::string& path);
// The settings file's bytes, as LoadSettings reads them (for the diagnostic bundle).
Result<std::string> ReadSettingsFile(const std::string& path);
// The same for the text of a settings file; `path` names it in messages and is where
// relative host folders start.
Result<Settings> ParseSettings(std::string_view text, const std::string& path);

} // namespace olv
