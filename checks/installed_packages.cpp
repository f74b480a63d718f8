/*
 * Turns the package table into places under an install root, each with the zip's path and the
 * folders it is extracted into, and then keeps only those whose zip exists. Both lists keep the
 * table's order.
 */
#include "checks/installed_packages.h"

namespace olv::checks {

std::vector<PackagePlace> PackagePlaces(const std::string& installRoot) {
    std::vector<PackagePlace> places;
    for (const install::Package& package : install::PackageTable()) {
        // The zip lies at root, then fetch folder, then file name, and the first destination is
        // root plus the package's own destination.
        PackagePlace place{&package,
                           installRoot,
                           installRoot + package.fetchFolder + package.file,
                           {installRoot + package.destination}};
        // The run extracts these a second time into the ERP's own folder.
        if (package.secondVerified)
            place.destinations.push_back(installRoot + "olvaxen\\");
        places.push_back(std::move(place));
    }
    return places;
}

std::vector<PackagePlace> PackagesPresent(platform::Files& files, const std::string& installRoot) {
    std::vector<PackagePlace> present;
    for (auto& place : PackagePlaces(installRoot)) {
        if (files.FileExists(place.zip))
            present.push_back(std::move(place));
    }
    return present;
}

} // namespace olv::checks
