/*
 * Collects the ERP program names an installation can run and finds those running now. Names come
 * from the file part of each package table entry's `verified` path and of each non-folder entry in
 * the packages present, kept only when they end in ".exe" and only once as SameName judges.
 * RunningPrograms checks the names against a single process snapshot.
 */
#include "checks/erp_programs.h"

#include "checks/installed_packages.h"
#include "install/process_exists.h"
#include "text/names.h"
#include "text/paths.h"

#include <algorithm>

namespace olv::checks {
namespace {

bool IsProgram(std::string_view name) {
    return text::UpperAscii(name).ends_with(".EXE");
}

void AddOnce(std::vector<std::string>& names, std::string_view name) {
    // Duplicates are found by a linear scan with SameName, so the first spelling seen is the one
    // kept.
    if (!IsProgram(name) ||
        std::any_of(names.begin(), names.end(), [&](const std::string& known) { return text::SameName(known, name); }))
        return;
    names.emplace_back(name);
}

} // namespace

std::vector<std::string> ErpProgramNames(model::RunContext& run, const std::string& installRoot) {
    auto& os = run.Os();
    std::vector<std::string> names;
    for (const install::Package& package : install::PackageTable()) {
        if (package.verified)
            AddOnce(names, text::FileName(package.verified));
    }
    for (const auto& place : PackagesPresent(os.files, installRoot)) {
        const auto host = os.files.NativePath(place.zip);
        // A package with no native path is turned into an error and skipped like an archive that
        // will not open.
        auto archive = host ? os.zip.Open(*host) : Result<std::unique_ptr<platform::ZipArchive>>(Status::Error(""));
        // Called after each package is opened, keeping the window responsive while large
        // directories are read.
        run.ProcessMessages();
        if (!archive)
            continue; // a damaged package is reported by the verification, not here
        for (const auto& entry : archive.Value()->Entries()) {
            if (!entry.folder)
                AddOnce(names, text::FileName(entry.name));
        }
    }
    return names;
}

std::vector<std::string> RunningPrograms(platform::Processes& processes, const std::vector<std::string>& names) {
    // One snapshot serves every name, so the result reflects a single moment.
    const auto snapshot = processes.Snapshot();
    std::vector<std::string> running;
    for (const auto& name : names) {
        if (install::ProcessExists(snapshot, name))
            running.push_back(name);
    }
    return running;
}

} // namespace olv::checks
