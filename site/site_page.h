#pragma once
// The site's state at a glance: one row per computer's last run, as a page for a browser (no
// script, nothing fetched from elsewhere) and as a table for the terminal.
#include "site/site_record.h"

#include <string>
#include <vector>

namespace olv::site {

// Rows in the order given; `refreshed` says when the page was made.
std::string SitePageHtml(const std::vector<SiteRecord>& records, const std::string& refreshed);
// One line per computer, every field kept on its line whatever it holds.
std::string SiteTableText(const std::vector<SiteRecord>& records);

} // namespace olv::site
