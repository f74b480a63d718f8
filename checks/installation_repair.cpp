/*
 * Repairs an installation package by package over PackagePlaces, which includes packages whose zip
 * is absent. SoundPackage makes sure each zip is there and undamaged, fetching it again by FTP
 * when it is missing from an installed package or when its check finds damage. RepairPackage skips
 * folders standing where files should be and files whose program is running. It extracts only the
 * remaining entries, grouped by destination, then compares again to count restored and unrestored
 * files in the shared RepairSummary. RepairInstallation stops between packages when the run is
 * being abandoned and ends with one summary line.
 */
#include "checks/installation_repair.h"

#include "checks/erp_programs.h"
#include "checks/installation_verify.h"
#include "install/process_exists.h"
#include "text/paths.h"
#include "transfer/transfer.h"

#include <map>
#include <set>

namespace olv::checks {
namespace {

// A package is installed when what its extraction must yield is there.
bool Installed(platform::Files& files, const PackagePlace& place) {
    const install::Package& package = *place.package;
    // A package with no `verified` path is never counted as installed, so its missing zip is not
    // fetched.
    if (!package.verified)
        return false;
    const std::string path = place.root + package.verified;
    // A folder counts as well as a file, since `verified` may name either.
    return files.FileExists(path) || files.DirectoryExists(path);
}

bool Fetch(model::RunContext& run, const PackagePlace& place) {
    const install::Package& package = *place.package;
    const std::string folder = place.root + package.fetchFolder;
    // Only the last folder level is created; if that fails the download reports it.
    if (!run.Os().files.DirectoryExists(folder))
        (void)run.Os().files.CreateDirectory(folder); // the download says what failed
    return transfer::getFileFtp(run, package.ftpFolder, folder, package.file);
}

// The package's check, after fetching the package again when it is damaged or missing.
std::optional<PackageCheck> SoundPackage(model::RunContext& run, const PackagePlace& place, RepairSummary& summary) {
    auto& files = run.Os().files;
    if (!files.FileExists(place.zip)) {
        if (!Installed(files, place))
            return std::nullopt; // never installed here: nothing to repair
        run.Log(std::string(place.package->file) + ": pacote ausente; baixando de novo");
        if (!Fetch(run, place))
            return std::nullopt;
        // A fetched package is still checked below, like one that was present.
        ++summary.fetched;
    }
    PackageCheck check = CheckPackage(run.Os(), place);
    // The damaged check is logged before refetching and the final check after it, so a refetched
    // package shows both lines. If the fetch fails, the damaged check is logged twice and nothing
    // is repaired.
    if (!check.damage.empty()) {
        LogPackageCheck(run, check);
        if (Fetch(run, place)) {
            ++summary.fetched;
            check = CheckPackage(run.Os(), place);
        }
    }
    LogPackageCheck(run, check);
    // A package still damaged after refetching yields nothing, and its files add nothing to the
    // summary's counts.
    if (!check.damage.empty())
        return std::nullopt;
    return check;
}

// A file that a running program holds cannot be replaced on Windows, and should not be anywhere.
bool HeldByRunningProgram(model::RunContext& run, const std::vector<std::string>& snapshot,
                          const FileProblem& problem) {
    const std::string name(text::FileName(problem.path));
    if (!install::ProcessExists(snapshot, name))
        return false;
    run.Log("*** " + problem.path + ": " + name + " está em execução; feche o programa e repare de novo");
    return true;
}

void RepairPackage(model::RunContext& run, const PackagePlace& place, RepairSummary& summary) {
    const auto check = SoundPackage(run, place, summary);
    if (!check || check->problems.empty())
        return;
    // One snapshot is taken per package and shared by all its problems.
    const auto snapshot = run.Os().processes.Snapshot();
    // Keyed by destination folder, with a set of entry indices, so one extraction per folder
    // covers all its entries. Two problems from the same entry and folder extract it once.
    std::map<std::string, std::set<std::size_t>> chosen; // by destination
    std::vector<FileProblem> targeted;
    for (const auto& problem : check->problems) {
        // A folder in a file's place is the technician's to move; it was said in the check's line.
        if (problem.state == FileState::Folder || HeldByRunningProgram(run, snapshot, problem)) {
            // Skipped files count as unrestored now and are excluded from `targeted`, so they are
            // not counted again below.
            ++summary.unrestored;
            continue;
        }
        chosen[problem.destination].insert(problem.entry);
        targeted.push_back(problem);
    }
    for (const auto& [destination, entries] : chosen) {
        transfer::ExtractionOptions options;
        // `only` limits the extraction to the chosen entries; the rest of the package is not
        // rewritten.
        options.only = entries;
        transfer::Descompactar(run, place.zip, destination, options);
    }
    std::vector<std::string> left;
    // Only the targeted files are compared again; `left` holds those the extraction did not bring
    // back to their package's size and CRC.
    for (const auto& problem : StillDifferent(run.Os().files, targeted))
        left.push_back(ShortName(place.root, problem.path));
    summary.restored += targeted.size() - left.size();
    summary.unrestored += left.size();
    const std::string name = place.package->file;
    if (left.empty()) {
        run.Log(name + ": " + std::to_string(targeted.size()) + " arquivo(s) restaurado(s)");
        return;
    }
    std::string line = "*** " + name + ": " + std::to_string(left.size()) +
                       " arquivo(s) não restaurado(s), o anterior ficou como estava:";
    // At most three names are listed in the line.
    for (std::size_t i = 0; i < left.size() && i < 3; ++i)
        line += (i ? ", " : " ") + left[i];
    run.Log(line);
}

} // namespace

RepairSummary RepairInstallation(model::RunContext& run, const std::string& installRoot) {
    RepairSummary summary;
    run.Log("Reparando a instalação em " + installRoot);
    run.PintaPalavras();
    for (const auto& place : PackagePlaces(installRoot)) {
        // Abandoning is checked only between packages, so a package in progress is finished.
        if (run.Abandoning())
            break;
        RepairPackage(run, place, summary);
        run.PintaPalavras();
    }
    const std::string counts = std::to_string(summary.restored) + " arquivo(s) restaurado(s), " +
                               std::to_string(summary.fetched) + " pacote(s) baixado(s) de novo";
    // Healthy looks only at unrestored files, so a package skipped because it could not be fetched
    // does not change it.
    if (summary.Healthy())
        run.Log("Reparo concluído: " + counts);
    else
        run.Log("*** Reparo concluído: " + counts + "; " + std::to_string(summary.unrestored) +
                " arquivo(s) continuam diferentes");
    return summary;
}

} // namespace olv::checks
