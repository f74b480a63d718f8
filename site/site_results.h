#pragma once
// Where every run leaves its result for the site to see: one JSON file and a copy of the
// saved log per computer, and the page that sums them up, in one folder of the ERP tree.
#include "model/run_context.h"
#include "site/site_record.h"

#include <string>
#include <vector>

namespace olv::site {

inline constexpr const char* kResultsFolder = "olvaxen\\instalacoes\\";
inline constexpr const char* kPageName = "index.html";

// The server's folder through the letter when a workstation reaches the server's ERP folder
// by it; otherwise this computer's own, under `root`.
std::string ResultsFolder(model::RunContext& run, const std::string& root, const std::string& letter, bool station);

// The computer's name as a file name of the folder: what could leave the folder or upset a
// file system becomes "_".
std::string ResultFileStem(const std::string& computer);

// Writes the record (and the copy of `savedLog`, when there is one) and refreshes the page.
// Every file takes its name only once whole, so computers finishing together leave whole
// files. A failure is one line; nothing of the run itself depends on it.
void LeaveResult(model::RunContext& run, const std::string& folder, SiteRecord record, const std::string& savedLog);

// The records of the folder, by computer name; files that are not records are passed over.
std::vector<SiteRecord> ReadResults(model::RunContext& run, const std::string& folder);

// Writes the page from the folder's records, again while another computer's result arrived
// meanwhile.
Status RefreshPage(model::RunContext& run, const std::string& folder);

} // namespace olv::site
