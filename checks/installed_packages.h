#pragma once
// The packages of the package table as an installation holds them: where each one's zip lies
// and the folders it was extracted into.
#include "install/packages.h"
#include "platform/files.h"

#include <string>
#include <vector>

namespace olv::checks {

struct PackagePlace {
    const install::Package* package;
    std::string root;                      // the install root
    std::string zip;                       // install root + fetch folder + file
    std::vector<std::string> destinations; // every folder the run extracts it into
};

// Every package of the table, in order, whether its zip is there or not.
std::vector<PackagePlace> PackagePlaces(const std::string& installRoot);

// Those whose zip is present.
std::vector<PackagePlace> PackagesPresent(platform::Files& files, const std::string& installRoot);

} // namespace olv::checks
