#pragma once
// The values the installer needs from outside: the maker's servers and pages, the site
// templates, and how Windows names (drives, shares, special folders, tools) map onto this host.
#include "platform/status.h"

#include <map>
#include <string>

namespace olv {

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
    // How many times a download that broke off after its data started is tried in all.
    int ftpTries = 3;
    // Refuse a package whose server folder publishes no SHA-256 sum for it.
    bool requireSha256 = false;

    std::string publicAddressUrl = "http://checkip.dyndns.org";
    std::string supportChatUrl = "https://www.olvaxen.com.br/suporte";
    std::string supportPhone = "(54) 3200-0000";
    std::string firstServerCandidate = "SERVIDOR";
    std::string secondServerCandidate = "SERVER";

    // Values placed into the site settings files (keys as in the [modelos] section).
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
};

// Reads a settings file. A missing file or a malformed line fails with a message naming the
// file and the line.
Result<Settings> LoadSettings(const std::string& path);

} // namespace olv
