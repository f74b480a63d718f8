#pragma once
// The packages the run fetches from the maker's server and extracts, as a table.
#include "model/install_view.h"

#include <span>

namespace olv::install {

// Folders of the maker's FTP server.
inline constexpr const char* kInstallers = "/www/olvaxen/publico/instaladores";
inline constexpr const char* kReports = "/www/olvaxen/publico/relatorios";
inline constexpr const char* kPrograms = "/www/olvaxen/publico/programas";
inline constexpr const char* kFiles = "/www/olvaxen/publico/arquivos";
inline constexpr const char* kUtilities = "/www/olvaxen/publico/utilitarios";
inline constexpr const char* kSchemas = "/www/olvaxen/publico/NFe";

// Where packages are fetched to, under the install root.
inline constexpr const char* kInstallFolder = "olvaxen\\install\\";

enum class Expect { Nothing, File, Folder };

// One package: paths are relative to the install root.
struct Package {
    int step;
    const char* file;
    const char* ftpFolder;
    const char* fetchedLine;
    const char* failedLine;
    const char* fetchFolder;
    const char* destination;
    Expect expect;
    const char* verified; // the file or folder the extraction must yield
    // Packages with two destinations are extracted again into "olvaxen\" and yield this file.
    const char* secondVerified = nullptr;
    const char* missingLine = nullptr; // written when the package is not in the fetch folder
    const char* createFirst = nullptr; // folder made before the fetch when missing
};

std::span<const Package> PackageTable();

// Fetches, extracts and verifies one package; no failure stops the run.
void FetchAndExtract(model::InstallView& form, const Package& package);

// Every package of one step of the run, in the table's order.
void PackagesOfStep(model::InstallView& form, int step);

} // namespace olv::install
