#include "site/site_results.h"

#include "model/time_text.h"
#include "site/site_page.h"
#include "text/names.h"
#include "text/outside.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace olv::site {
namespace {

constexpr const char* kRecordExtension = ".json";
// Each pass reads the folder again after writing; another computer writing at the same time
// makes a pass more. A folder that never settles still gets a whole page.
constexpr int kPagePasses = 8;

bool EndsWith(const std::string& name, std::string_view end) {
    return name.size() >= end.size() && text::SameName(std::string_view(name).substr(name.size() - end.size()), end);
}

// The record files' bytes by name: what a page was made from.
std::map<std::string, std::string> Snapshot(model::RunContext& run, const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : run.Os().files.List(folder)) {
        if (!EndsWith(name, kRecordExtension))
            continue;
        if (auto bytes = run.Os().files.ReadFile(folder + name))
            files[name] = std::move(*bytes);
    }
    return files;
}

std::vector<SiteRecord> Records(const std::map<std::string, std::string>& files) {
    std::vector<SiteRecord> records;
    for (const auto& [name, bytes] : files) {
        if (auto record = RecordFromJson(bytes))
            records.push_back(std::move(*record));
    }
    std::sort(records.begin(), records.end(),
              [](const SiteRecord& a, const SiteRecord& b) { return a.computer < b.computer; });
    return records;
}

Status EnsureFolder(model::RunContext& run, const std::string& folder) {
    auto& files = run.Os().files;
    const std::string bare = folder.substr(0, folder.size() - 1);
    if (files.DirectoryExists(bare))
        return Status::Ok();
    Status created = files.CreateDirectory(bare);
    return created || created.kind == ErrorKind::Exists ? Status::Ok() : created;
}

Status Write(model::RunContext& run, const std::string& folder, SiteRecord& record, const std::string& savedLog) {
    if (Status ready = EnsureFolder(run, folder); !ready)
        return ready;
    auto& files = run.Os().files;
    const std::string stem = ResultFileStem(record.computer);
    if (!savedLog.empty()) {
        record.logCopy = stem + ".txt";
        if (Status copied = files.Copy(savedLog, folder + record.logCopy, false); !copied)
            return copied;
    }
    if (Status written = files.WriteFile(folder + stem + kRecordExtension, RecordJson(record)); !written)
        return written;
    return RefreshPage(run, folder);
}

} // namespace

std::string ResultsFolder(model::RunContext& run, const std::string& root, const std::string& letter, bool station) {
    if (station && letter.size() == 2 && run.Os().files.DirectoryExists(letter + "\\olvaxen"))
        return letter + "\\" + kResultsFolder;
    return root + kResultsFolder;
}

std::string ResultFileStem(const std::string& computer) {
    std::string stem;
    for (const unsigned char c : computer)
        stem += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
    return stem.empty() ? "_" : stem;
}

void LeaveResult(model::RunContext& run, const std::string& folder, SiteRecord record, const std::string& savedLog) {
    // A copy and two durable writes on a shared folder: beside the window's events.
    if (Status left = run.BesideEvents([&] { return Write(run, folder, record, savedLog); }); !left)
        run.Log("Resultado não gravado em " + folder + ": " + text::SingleLine(left.message));
}

std::vector<SiteRecord> ReadResults(model::RunContext& run, const std::string& folder) {
    return Records(Snapshot(run, folder));
}

Status RefreshPage(model::RunContext& run, const std::string& folder) {
    auto files = Snapshot(run, folder);
    for (int pass = 0; pass < kPagePasses; ++pass) {
        auto& clock = run.Os().clock;
        const std::string page = SitePageHtml(Records(files), model::DateTimeText(clock.Now(), clock.Locale()));
        if (Status written = run.Os().files.WriteFile(folder + kPageName, page); !written)
            return written;
        auto after = Snapshot(run, folder);
        if (after == files)
            break;
        files = std::move(after);
    }
    return Status::Ok();
}

} // namespace olv::site
