#pragma once
// Every outside service the installer's core reaches, gathered for one run of the program.
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ftp.h"
#include "platform/http.h"
#include "platform/network.h"
#include "platform/odbc_database.h"
#include "platform/odbc_installer.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/system_info.h"
#include "platform/zip.h"

namespace olv::platform {

struct Platform {
    Files& files;
    Processes& processes;
    Clock& clock;
    Http& http;
    SystemInfo& system;
    Ftp& ftp;
    Zip& zip;
    Registry& registry;
    OdbcInstaller& odbcInstaller;
    Database& database;
    Network& network;
};

} // namespace olv::platform
