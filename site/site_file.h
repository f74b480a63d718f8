#pragma once
// The site file: what the server's first installation tells its workstations (its computer
// name and share, the letter they reach it by, their data dictionary), so that a technician
// at a workstation types none of it.
#include "model/run_context.h"

#include <optional>
#include <string>
#include <string_view>

namespace olv::site {

// Under the ERP folder of the server's disk.
inline constexpr const char* kSiteFile = "olvaxen\\site.ini";
// The layout of the file; a newer program may write a layout this one cannot read.
inline constexpr int kSiteFileFormat = 1;

struct SiteDescription {
    std::string computer;   // the server's computer name
    std::string share;      // "\\SERVIDOR\c", the window's server name
    std::string letter;     // "S:"
    std::string dictionary; // the workstations' data dictionary, on the server letter
    std::string installedAt;
    std::string version; // of the program that wrote it
};

// The file's bytes: Windows-1252, CR LF.
std::string SiteFileText(const SiteDescription& site);
// The description, or a line's worth of why the bytes are not one.
Result<SiteDescription> ParseSiteFile(std::string_view bytes);

// What a workstation's window holds that the file fills: the server letter, the server name
// and the data dictionary; a field marked kept was given by the technician and stays.
struct StationFields {
    std::string letter, server, dictionary;
    bool keepLetter = false, keepServer = false, keepDictionary = false;
};

// Looks for the site file through the letter, then through the server name. Found and sound,
// it fills the fields and says so in one line; a file of another version is said in one line
// more. A file that cannot be used is said in one line and the fields stay. No file: nothing.
void FillFromSiteFile(model::RunContext& run, StationFields& fields);

// Written by the server's first installation, on its own disk under `root`. Silent when it
// works; a failure is one line and the run goes on.
void WriteSiteFile(model::RunContext& run, const std::string& root, const SiteDescription& site);

} // namespace olv::site
