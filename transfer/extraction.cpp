// Zip extraction into the installation's folders.
#include "platform/while_pumping.h"
#include "text/outside.h"
#include "transfer/destination.h"
#include "transfer/entry_path.h"
#include "transfer/extraction_workers.h"
#include "transfer/transfer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <set>

namespace olv::transfer {
namespace {

constexpr std::chrono::milliseconds kPumpInterval{50};
constexpr std::chrono::milliseconds kWriteOutInterval{100};
constexpr size_t kErrorsShown = 10;
// Renames over older files, each of which waits for the older file's blocks to be freed (and, on a
// disk mounted with discard, for the device to drop them): that many at once.
constexpr unsigned kPublishingThreads = 8;

const char* const kOutsideDestination = "caminho fora da pasta de destino; não foi extraído";

bool Chosen(const ExtractionOptions& options, size_t index) {
    return !options.only || options.only->contains(index);
}

// The uncompressed bytes of the chosen entries, no more than the largest figure there is.
std::uint64_t DeclaredBytes(const std::vector<platform::ZipEntry>& entries, const ExtractionOptions& options) {
    std::uint64_t total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (Chosen(options, i))
            total = entries[i].size > UINT64_MAX - total ? UINT64_MAX : total + entries[i].size;
    }
    return total;
}

// Whether two entries land on the same file: the later one must win, as it does in order.
bool SharedTargets(const std::vector<FileJob>& jobs) {
    std::set<std::pair<std::string, std::string>> targets;
    return std::any_of(jobs.begin(), jobs.end(),
                       [&](const FileJob& job) { return !targets.emplace(job.hostFolder, job.fileName).second; });
}

// One run of the extraction: the archive's entries written under the destination with their
// folder names, replacing files of the same name. Every folder is resolved and made first, on
// this thread (the destination is not shared); the files are then written by one or two
// workers. Errors are gathered per entry and shown in archive order, so that the message is
// the same whoever wrote which file.
class Extraction {
public:
    Extraction(model::RunContext& run, Destination& destination, const ExtractionOptions& options)
        : run_(run), destination_(destination), options_(options) {}

    // The number of entries in the archive's directory; 0 when it could not be read.
    size_t Run(const std::string& archivePath);
    void ReportErrors(const std::string& arq_zip) const;

private:
    // What the planning leaves for the writing.
    struct Planned {
        std::unique_ptr<platform::ZipArchive> archive;
        std::vector<FileJob> jobs;
        std::vector<std::unique_ptr<platform::ZipArchive>> more; // the other workers' handles
    };

    size_t PlanAll(const std::string& archivePath, Planned& planned);
    std::vector<FileJob> Plan(const std::vector<platform::ZipEntry>& entries);
    void Write(platform::ZipArchive& archive, const std::vector<FileJob>& jobs,
               const std::vector<std::unique_ptr<platform::ZipArchive>>& more);
    std::vector<std::unique_ptr<platform::ZipArchive>>
    MoreHandles(platform::ZipArchive& archive, const std::string& archivePath, const std::vector<FileJob>& jobs);
    void Publish(const std::vector<FileJob>& jobs);
    void Advance(std::uint64_t written);
    bool Fits(const std::vector<platform::ZipEntry>& entries);
    // Names and messages come from the archive and the libraries: one line each in the box.
    void Fail(const std::string& what, const std::string& message) {
        errors_.push_back(text::SingleLine(what) + ": " + text::SingleLine(message));
    }
    void FailEntry(size_t index, const std::string& message) { entryErrors_[index] = message; }

    model::RunContext& run_;
    Destination& destination_;
    const ExtractionOptions& options_;
    std::vector<std::string> errors_;
    std::vector<std::optional<std::string>> entryErrors_; // by entry, until the end
    platform::Replacements later_;                        // files that wait to replace older ones
    bool distinctNames_ = true;                           // no two entries land on the same file
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    std::atomic<bool> stopped_{false}; // a stop was asked while the planning ran
};

size_t Extraction::Run(const std::string& archivePath) {
    Planned planned;
    size_t count = 0;
    // Reading the directory, making the folders and reading the local headers again take long
    // for a large package: beside the window's events, and a stop asked meanwhile ends it.
    platform::WhilePumping([&] { count = PlanAll(archivePath, planned); }, kPumpInterval,
                           [this] {
                               run_.ProcessMessages();
                               if (run_.Abandoning())
                                   stopped_ = true;
                           });
    if (run_.Abandoning())
        return 0;
    if (!planned.archive)
        return count;
    platform::ZipArchive& archive = *planned.archive;
    const auto& entries = archive.Entries();
    // The gauge counts the entries that write nothing (folders, refused ones) as done.
    done_ = total_;
    for (const FileJob& job : planned.jobs)
        done_ -= entries[job.index].size;
    {
        // The files that wait are written out now and then while the others are extracted,
        // so that the one sync before they take their names has little left to write.
        std::optional<Periodically> writeOut;
        if (options_.safeReplace)
            writeOut.emplace([this] { later_.WriteOut(); }, kWriteOutInterval);
        Write(archive, planned.jobs, planned.more);
        // Stopping it waits for a write-out under way, which a busy disk can hold for a third of
        // a second.
        if (writeOut)
            run_.BesideEvents([&] { writeOut.reset(); });
    }
    if (options_.safeReplace)
        run_.BesideEvents([&] { Publish(planned.jobs); });
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entryErrors_[i])
            Fail(entries[i].name, *entryErrors_[i]);
    }
    return entries.size();
}

// Opens the archive and, when it fits, makes its folders and finds each file's place and the
// workers' handles; `planned` holds no archive when nothing is to be written. The number of
// entries in the archive's directory.
size_t Extraction::PlanAll(const std::string& archivePath, Planned& planned) {
    auto opened = run_.Os().zip.Open(archivePath);
    if (!opened) {
        errors_.push_back(text::SingleLine(opened.Message()));
        return 0;
    }
    platform::ZipArchive& archive = *opened.Value();
    if (options_.safeReplace)
        archive.WaitToReplace(&later_);
    const auto& entries = archive.Entries();
    total_ = DeclaredBytes(entries, options_);
    if (Status prepared = destination_.Prepare(); !prepared) {
        errors_.push_back(text::SingleLine(prepared.message));
        return entries.size();
    }
    if (!Fits(entries))
        return entries.size();
    entryErrors_.assign(entries.size(), std::nullopt);
    planned.jobs = Plan(entries);
    if (stopped_)
        return entries.size();
    distinctNames_ = !SharedTargets(planned.jobs);
    planned.more = MoreHandles(archive, archivePath, planned.jobs);
    planned.archive = std::move(opened.Value());
    return entries.size();
}

// Checks every entry's name, makes the folders and finds each file's place.
std::vector<FileJob> Extraction::Plan(const std::vector<platform::ZipEntry>& entries) {
    std::vector<FileJob> jobs;
    for (size_t i = 0; i < entries.size() && !stopped_; ++i) {
        if (!Chosen(options_, i))
            continue;
        const platform::ZipEntry& entry = entries[i];
        const auto path = SafeEntryPath(entry.name, entry.folder);
        if (!path) {
            FailEntry(i, kOutsideDestination);
            continue;
        }
        if (entry.folder) {
            if (Status made = destination_.MakeFolders(path->folders); !made)
                FailEntry(i, made.message);
            continue;
        }
        auto place = destination_.FilePlace(path->folders, path->file);
        if (!place) {
            FailEntry(i, place.Message());
            continue;
        }
        jobs.push_back(FileJob{i, std::move(place->hostFolder), std::move(place->fileName)});
    }
    return jobs;
}

// Even one worker writes beside the window's events: creating a file waits on the disk, for a
// tenth of a second or more on a busy one.
void Extraction::Write(platform::ZipArchive& archive, const std::vector<FileJob>& jobs,
                       const std::vector<std::unique_ptr<platform::ZipArchive>>& more) {
    std::vector<platform::ZipArchive*> handles{&archive};
    for (const auto& handle : more)
        handles.push_back(handle.get());
    const auto outcomes =
        ExtractOnWorkers(handles, jobs, kPumpInterval, [this](std::uint64_t written) { Advance(written); });
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!outcomes[i])
            FailEntry(jobs[i].index, outcomes[i].message);
    }
}

// The other workers' handles on the archive, when the package is large enough to share out
// and its entries give the same outcome in any order; none otherwise, or when one does not open.
std::vector<std::unique_ptr<platform::ZipArchive>> Extraction::MoreHandles(platform::ZipArchive& archive,
                                                                           const std::string& archivePath,
                                                                           const std::vector<FileJob>& jobs) {
    std::vector<std::unique_ptr<platform::ZipArchive>> handles;
    if (options_.workers < 2 || jobs.size() < 2 || total_ < options_.workersFrom || !distinctNames_ ||
        !archive.ExtractsInAnyOrder())
        return handles;
    for (unsigned i = 1; i < options_.workers; ++i) {
        auto opened = run_.Os().zip.Open(archivePath);
        if (!opened || opened.Value()->Entries().size() != archive.Entries().size())
            return {};
        if (options_.safeReplace)
            opened.Value()->WaitToReplace(&later_);
        handles.push_back(std::move(opened.Value()));
    }
    return handles;
}

// The files that replace older ones take their names once the data of all is on the disk; then
// each folder written to is flushed once, so that the names last through a power cut. Runs
// beside the window's events; the errors land on the entries, read once this is over.
void Extraction::Publish(const std::vector<FileJob>& jobs) {
    // Of two files for one name the later must win: then one after the other, in order.
    for (auto& [index, published] : later_.Publish(distinctNames_ ? kPublishingThreads : 1)) {
        if (!published)
            FailEntry(index, published.message);
    }
    std::set<std::string> seen;
    std::vector<std::string> folders;
    std::vector<std::size_t> firstEntries; // of each folder, which a failure lands on
    for (const FileJob& job : jobs) {
        if (entryErrors_[job.index] || !seen.insert(job.hostFolder).second)
            continue;
        folders.push_back(job.hostFolder);
        firstEntries.push_back(job.index);
    }
    const auto flushed = platform::FlushFolders(folders);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (!flushed[i])
            FailEntry(firstEntries[i], flushed[i].message);
    }
}

// An archive that declares more than the disk holds would fill it and still fail: nothing of it
// is written. (The readers stop an entry that inflates past its declared size.)
bool Extraction::Fits(const std::vector<platform::ZipEntry>& entries) {
    const auto free = run_.Os().files.FreeSpace(destination_.Root());
    const std::uint64_t needed = DeclaredBytes(entries, options_);
    if (!free || needed <= *free)
        return true;
    errors_.push_back("espaço insuficiente em " + destination_.Root() + ": " + std::to_string(needed) +
                      " bytes a descompactar, " + std::to_string(*free) + " livres; nada foi extraído");
    return false;
}

// The gauge follows the whole archive's bytes in per cent, and the window's events run: every
// kPumpInterval while the workers write.
void Extraction::Advance(std::uint64_t written) {
    const std::uint64_t at = done_ + written;
    const std::uint64_t percent = total_ == 0 ? 0 : std::min<std::uint64_t>(at * 100 / total_, 100);
    run_.Progress().ExtractionPercent(static_cast<int>(percent));
    run_.ProcessMessages();
}

void Extraction::ReportErrors(const std::string& arq_zip) const {
    if (errors_.empty())
        return;
    std::string text = "Erro ao descompactar " + arq_zip + ":";
    for (size_t i = 0; i < errors_.size() && i < kErrorsShown; ++i)
        text += "\n" + errors_[i];
    if (errors_.size() > kErrorsShown)
        text += "\n... e mais " + std::to_string(errors_.size() - kErrorsShown) + " erro(s).";
    run_.Host().ShowMessage(text);
    // The box may be gone unread; the run's failure lines, its summary and result count this.
    run_.Log("*** Erro ao descompactar " + arq_zip + ": " + std::to_string(errors_.size()) + " erro(s)");
}

} // namespace

void Descompactar(model::RunContext& run, const std::string& arq_zip, const std::string& pasta_destino) {
    Descompactar(run, arq_zip, pasta_destino, ExtractionOptions{});
}

void Descompactar(model::RunContext& run, const std::string& arq_zip, const std::string& pasta_destino,
                  const ExtractionOptions& options) {
    run.Log("Descompactando " + arq_zip + " -> " + pasta_destino);
    run.Progress().ExtractionPercent(0);
    Destination destination(run.Os().files, pasta_destino);
    const auto archivePath = run.Os().files.NativePath(arq_zip);
    if (!archivePath || !destination.Addressable()) {
        run.Log("*** Erro durante a descompactação. " + arq_zip + " -> " + pasta_destino);
        return;
    }
    Extraction extraction(run, destination, options);
    const size_t count = extraction.Run(*archivePath);
    extraction.ReportErrors(arq_zip);
    // Of an archive whose directory was read, the entries this extraction was asked for.
    run.Log("Arquivos Descompactados: " + std::to_string(options.only && count ? options.only->size() : count));
}

} // namespace olv::transfer
