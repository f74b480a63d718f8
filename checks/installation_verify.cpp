/*
 * Checks the files an installation got from its packages against those packages. CheckPackage
 * opens a package, and FilesOf maps each safe file entry to its path under every destination,
 * leaving out the site's settings files and data folder. CompareInstalled compares each path's
 * size and CRC, and each difference becomes a problem carrying its entry index and destination.
 * For entries with problems, EntryDamage trial-extracts each entry once to tell a damaged package
 * from a changed file. LogPackageCheck writes the lines for one package, VerifyInstallation sums
 * the counts over the packages present, and StillDifferent compares again after a repair.
 */
#include "checks/installation_verify.h"

#include "checks/crc32.h"
#include "text/names.h"
#include "text/paths.h"
#include "transfer/entry_path.h"

#include <algorithm>
#include <set>

namespace olv::checks {
namespace {

// How many file names a package's problem line lists before ", ...".
constexpr std::size_t kNamesShown = 3;
constexpr char kTrialName[] = "~verificacao.tmp";

// The settings files and the data folder belong to the site, not to a package.
bool OutOfScope(const std::string& installRoot, const std::string& path) {
    // Settings files are matched by file name wherever they sit.
    const std::string_view name = text::FileName(path);
    if (text::SameName(name, "config.ini") || text::SameName(name, "estacao.ini"))
        return true;
    // Assumes `path` starts with `installRoot`. With root "C:\\", "C:\\olvaxen\\dat\\x.dat"
    // becomes "OLVAXEN\\DAT\\X.DAT" and is left out.
    const std::string relative = text::UpperAscii(std::string_view(path).substr(installRoot.size()));
    return relative.starts_with("OLVAXEN\\DAT\\");
}

std::string Joined(const std::string& destination, const transfer::EntryPath& entry) {
    std::string path = destination;
    // A backslash is added only when the destination lacks a trailing separator. "C:\\olvaxen"
    // with folders {"exe"} and file "a.exe" gives "C:\\olvaxen\\exe\\a.exe".
    if (!path.empty() && !text::IsSeparator(path.back()))
        path += '\\';
    for (const auto& folder : entry.folders)
        path += folder + "\\";
    return path + entry.file;
}

// The files a package puts into the installation, with the entry each comes from and the
// folder it was extracted into.
struct PackageFiles {
    // The three vectors run in parallel: index k of each describes the same installed file.
    std::vector<InstalledFile> installed;
    std::vector<std::size_t> entries;
    // Points into place.destinations, so these pointers are valid only while that place lives.
    std::vector<const std::string*> destinations;
};

PackageFiles FilesOf(const PackagePlace& place, const std::vector<platform::ZipEntry>& entries) {
    PackageFiles files;
    // Destinations are the outer loop, so an entry extracted into two folders appears twice, once
    // per folder.
    for (const auto& destination : place.destinations) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto entryPath = transfer::SafeEntryPath(entries[i].name, entries[i].folder);
            if (entries[i].folder || !entryPath)
                continue; // folders hold nothing to compare; the extraction refuses unsafe names
            std::string path = Joined(destination, *entryPath);
            if (OutOfScope(place.root, path))
                continue;
            // The expected size and CRC come from the zip's directory, not from reading the
            // entry's data.
            files.installed.push_back({std::move(path), entries[i].size, entries[i].crc});
            files.entries.push_back(i);
            files.destinations.push_back(&destination);
        }
    }
    return files;
}

// Whether the package's own data for `index` is sound: it is extracted beside the package, where
// the reader checks its CRC, and removed.
std::optional<std::string> EntryDamage(platform::Platform& os, platform::ZipArchive& archive, std::size_t index,
                                       const std::string& zipPath) {
    const std::string folder(text::FolderPath(zipPath));
    const auto host = os.files.NativePath(folder);
    // With no native path the trial cannot run, and the entry is treated as sound.
    if (!host)
        return std::nullopt;
    // The reader checks the CRC while extracting, so a failure here means the package's own data
    // is bad.
    Status trial = archive.Extract(index, *host, kTrialName, {});
    (void)os.files.DeleteFile(folder + kTrialName); // gone or never written: nothing to report
    // Where the trial could not be written (a full disk, no permission) nothing is known of the data.
    if (trial || trial.kind == ErrorKind::NoSpace || trial.kind == ErrorKind::Denied ||
        trial.kind == ErrorKind::NotFound)
        return std::nullopt;
    // Any other failure is reported as damage, prefixed with the entry's name.
    return archive.Entries()[index].name + ": " + trial.message;
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    // 1 gives "1 arquivo", 0 or 2 give "0 arquivos" and "2 arquivos".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::string ShortName(const std::string& installRoot, const std::string& path) {
    // A path outside the root is returned whole.
    return path.starts_with(installRoot) ? path.substr(installRoot.size()) : path;
}

PackageCheck CheckPackage(platform::Platform& os, const PackagePlace& place) {
    PackageCheck check{place, "", 0, {}};
    const auto host = os.files.NativePath(place.zip);
    // A zip without a native path is reported as damaged with the message "?".
    auto opened = host ? os.zip.Open(*host) : Result<std::unique_ptr<platform::ZipArchive>>(Status::Error("?"));
    if (!opened) {
        // A package that will not open is all damage: `files` stays 0 and no files are compared.
        check.damage = opened.Message();
        return check;
    }
    platform::ZipArchive& archive = *opened.Value();
    const auto& entries = archive.Entries();
    const PackageFiles files = FilesOf(place, entries);
    const auto& installed = files.installed;
    check.files = installed.size();
    // `differences` runs parallel to `installed`; an empty slot means the file matches.
    const auto differences = CompareInstalled(os.files, installed);
    for (std::size_t k = 0; k < installed.size(); ++k) {
        if (const auto& difference = differences[k])
            check.problems.push_back(
                {installed[k], difference->state, difference->detail, files.entries[k], *files.destinations[k]});
    }
    std::set<std::size_t> tried;
    for (const auto& problem : check.problems) {
        // Folders in a file's place tell nothing of the package, and `tried` makes each entry
        // trial-extracted once, however many destinations it has.
        if (problem.state == FileState::Folder || !tried.insert(problem.entry).second)
            continue;
        if (auto damage = EntryDamage(os, archive, problem.entry, place.zip)) {
            check.damage = *damage;
            // The first damaged entry settles it; the remaining entries are not tried.
            break;
        }
    }
    return check;
}

std::vector<FileProblem> StillDifferent(platform::Files& files, const std::vector<FileProblem>& problems) {
    // Each problem's InstalledFile part is compared again, and `differences` keeps the order of
    // `problems`.
    const auto differences = CompareInstalled(files, std::vector<InstalledFile>(problems.begin(), problems.end()));
    std::vector<FileProblem> left;
    for (std::size_t k = 0; k < problems.size(); ++k) {
        if (differences[k])
            left.push_back(problems[k]);
    }
    return left;
}

void LogPackageCheck(model::RunContext& run, const PackageCheck& check) {
    const std::string name = check.place.package->file;
    if (!check.damage.empty()) {
        // A damaged package gets only this line; its file problems are not listed.
        run.Log("*** " + name + ": o pacote está danificado (" + text::SingleLine(check.damage) +
                "); \"Reparar\" o baixa de novo");
        return;
    }
    if (check.problems.empty()) {
        run.Log(name + ": Ok (" + Counted(check.files, "arquivo", "arquivos") + ")");
        return;
    }
    std::size_t missing = 0;
    for (const auto& problem : check.problems) {
        // Only the Missing state counts as missing. Folder and Unreadable problems count as
        // "diferentes" in the summary line, and each also gets a line of its own here.
        missing += problem.state == FileState::Missing ? 1 : 0;
        if (problem.state == FileState::Folder)
            run.Log("*** " + problem.path + ": é uma pasta; o pacote tem ali um arquivo");
        else if (problem.state == FileState::Unreadable)
            run.Log("*** " + problem.path + ": não consegui ler: " + text::SingleLine(problem.detail));
    }
    std::string line = "*** " + name + ": " + Counted(missing, "arquivo faltando", "arquivos faltando") + ", " +
                       Counted(check.problems.size() - missing, "diferente", "diferentes") + " de " +
                       std::to_string(check.files) + ":";
    // The first kNamesShown paths are listed relative to the root, followed by ", ..." when more
    // remain.
    for (std::size_t i = 0; i < check.problems.size() && i < kNamesShown; ++i)
        line += (i ? ", " : " ") + ShortName(check.place.root, check.problems[i].path);
    if (check.problems.size() > kNamesShown)
        line += ", ...";
    run.Log(line);
}

VerifySummary VerifyInstallation(model::RunContext& run, const std::string& installRoot) {
    VerifySummary summary;
    run.Log("Verificando a instalação em " + installRoot);
    run.PintaPalavras();
    // Only packages whose zip is present are checked; an absent package is not reported here.
    for (const auto& place : PackagesPresent(run.Os().files, installRoot)) {
        const PackageCheck check = CheckPackage(run.Os(), place);
        LogPackageCheck(run, check);
        run.PintaPalavras();
        ++summary.packages;
        summary.files += check.files;
        // A damaged package adds to `damaged` but not to `problems`, since its file problems are
        // not trusted.
        if (!check.damage.empty())
            ++summary.damaged;
        else
            summary.problems += check.problems.size();
    }
    // With no packages found, a single line says there is nothing to check, and the summary line
    // is skipped.
    if (summary.packages == 0) {
        run.Log("*** Nenhum pacote do ERP em " + installRoot + install::kInstallFolder + ": nada a verificar");
        return summary;
    }
    const std::string counts =
        Counted(summary.packages, "pacote", "pacotes") + ", " + Counted(summary.files, "arquivo", "arquivos");
    if (summary.problems == 0 && summary.damaged == 0)
        run.Log("Verificação concluída: " + counts + ", tudo Ok");
    else
        run.Log("*** Verificação concluída: " + counts + "; " +
                Counted(summary.problems, "arquivo com diferença", "arquivos com diferença") + ", " +
                Counted(summary.damaged, "pacote danificado", "pacotes danificados"));
    return summary;
}

} // namespace olv::checks
