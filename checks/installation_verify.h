#pragma once
// "Verificar instalação": every file a package puts into the installation, compared with that
// package's own zip directory (size and CRC-32), for every package present in the install
// folders. Data and settings files are never looked at.
#include "checks/installed_files.h"
#include "checks/installed_packages.h"
#include "model/run_context.h"

#include <cstdint>
#include <string>
#include <vector>

namespace olv::checks {

// An installed file that is not what its package holds.
struct FileProblem : InstalledFile {
    FileState state;
    std::string detail;      // why it could not be read
    std::size_t entry;       // the package's entry
    std::string destination; // the folder the package is extracted into
};

struct PackageCheck {
    PackagePlace place;
    std::string damage;    // why the package itself is unusable; empty when it is sound
    std::size_t files = 0; // installed files compared
    std::vector<FileProblem> problems;
};

// Compares one package's files. A package that does not open, or whose entry for a file found
// different does not extract cleanly, is damaged: the installed files are then not blamed.
PackageCheck CheckPackage(platform::Platform& os, const PackagePlace& place);

// Of `problems` (found by CheckPackage), those whose file still differs from its entry: after a
// repair, without comparing every file again nor reading the package's directory again.
std::vector<FileProblem> StillDifferent(platform::Files& files, const std::vector<FileProblem>& problems);

// Writes the package's line: "Ok" or how many files are missing or different, naming the first.
void LogPackageCheck(model::RunContext& run, const PackageCheck& check);

struct VerifySummary {
    std::size_t packages = 0;
    std::size_t files = 0;
    std::size_t problems = 0;
    std::size_t damaged = 0;
    bool Healthy() const { return packages > 0 && problems == 0 && damaged == 0; }
};

// Checks every package present under `installRoot`, one line each, and a summary line.
VerifySummary VerifyInstallation(model::RunContext& run, const std::string& installRoot);

// The relative name of an installed file, as the lines show it: below the install root.
std::string ShortName(const std::string& installRoot, const std::string& path);

} // namespace olv::checks
