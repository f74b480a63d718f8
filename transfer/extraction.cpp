// Zip extraction into the installation's folders.
#include "transfer/destination.h"
#include "transfer/entry_path.h"
#include "transfer/transfer.h"

#include <algorithm>
#include <chrono>

namespace olv::transfer {
namespace {

constexpr std::chrono::milliseconds kPumpInterval{50};
constexpr size_t kErrorsShown = 10;

const char* const kOutsideDestination = "caminho fora da pasta de destino; não foi extraído";

// One run of the extraction: the archive's entries written under the destination with their
// folder names, replacing files of the same name. Errors are gathered for one message.
class Extraction {
public:
    Extraction(app::RunContext& run, Destination& destination) : run_(run), destination_(destination) {}

    // The number of entries in the archive's directory; 0 when it could not be read.
    size_t Run(const std::string& archivePath);
    void ReportErrors(const std::string& arq_zip) const;

private:
    void ExtractEntry(platform::ZipArchive& archive, size_t index);
    void Advance(std::uint64_t position);
    void Fail(const std::string& what, const std::string& message) { errors_.push_back(what + ": " + message); }

    app::RunContext& run_;
    Destination& destination_;
    std::vector<std::string> errors_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    std::chrono::steady_clock::time_point nextPump_;
};

size_t Extraction::Run(const std::string& archivePath) {
    auto opened = run_.Os().zip.Open(archivePath);
    if (!opened) {
        errors_.push_back(opened.Message());
        return 0;
    }
    platform::ZipArchive& archive = *opened.Value();
    const auto& entries = archive.Entries();
    for (const auto& entry : entries)
        total_ += entry.size;
    nextPump_ = run_.Os().clock.Steady() + kPumpInterval;
    if (Status prepared = destination_.Prepare(); !prepared) {
        errors_.push_back(prepared.message);
        return entries.size();
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        ExtractEntry(archive, i);
        done_ += entries[i].size;
        Advance(0);
    }
    return entries.size();
}

void Extraction::ExtractEntry(platform::ZipArchive& archive, size_t index) {
    const platform::ZipEntry& entry = archive.Entries()[index];
    const auto path = SafeEntryPath(entry.name, entry.folder);
    if (!path)
        return Fail(entry.name, kOutsideDestination);
    if (entry.folder) {
        if (Status made = destination_.MakeFolders(path->folders); !made)
            Fail(entry.name, made.message);
        return;
    }
    const auto place = destination_.FilePlace(path->folders, path->file);
    if (!place)
        return Fail(entry.name, place.Message());
    Status written = archive.Extract(index, place->hostFolder, place->fileName,
                                     [this](std::uint64_t position) { Advance(position); });
    if (!written)
        Fail(entry.name, written.message);
}

// The gauge follows the whole archive's bytes in per cent; the window's events run now and then.
void Extraction::Advance(std::uint64_t position) {
    const std::uint64_t at = done_ + position;
    const std::uint64_t percent = total_ == 0 ? 0 : std::min<std::uint64_t>(at * 100 / total_, 100);
    run_.Progress().ExtractionPercent(static_cast<int>(percent));
    const auto now = run_.Os().clock.Steady();
    if (now >= nextPump_) {
        nextPump_ = now + kPumpInterval;
        run_.ProcessMessages();
    }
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
}

} // namespace

void Descompactar(app::RunContext& run, const std::string& arq_zip, const std::string& pasta_destino) {
    run.Log("Descompactando " + arq_zip + " -> " + pasta_destino);
    run.Progress().ExtractionPercent(0);
    Destination destination(run.Os().files, pasta_destino);
    const auto archivePath = run.Os().files.NativePath(arq_zip);
    if (!archivePath || !destination.Addressable()) {
        run.Log("*** Erro durante a descompactação. " + arq_zip + " -> " + pasta_destino);
        return;
    }
    Extraction extraction(run, destination);
    const size_t count = extraction.Run(*archivePath);
    extraction.ReportErrors(arq_zip);
    run.Log("Arquivos Descompactados: " + std::to_string(count));
}

} // namespace olv::transfer
