// What the window does for the site around a run: it fills a workstation's fields from the
// server's site file, and leaves each run's result where the site can see it.
#include "app/form.h"

#include "model/time_text.h"
#include "model/version.h"
#include "site/site_file.h"
#include "site/site_results.h"

#include <cstdio>

namespace olv::app {
namespace {

std::string IsoTime(const platform::LocalTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return stamp;
}

bool Station(const TForm1& form) {
    return form.RadioGroup2.ItemIndex() == 1;
}

// The exit status the unattended program gives for such a run.
int ExitStatusOf(LastRun outcome, bool failures, platform::SystemInfo& system) {
    if (outcome == LastRun::Aborted)
        return 1;
    if (outcome == LastRun::Interrupted) {
        const auto stop = system.PendingStop();
        return stop ? stop->exitStatus : 1;
    }
    return failures ? 3 : 0;
}

} // namespace

void TForm1::FillFromSiteFile(bool keepLetter, bool keepServer) {
    site::StationFields fields{Edit4.Text(), Edit5.Text(), Edit7.Text(), keepLetter, keepServer, false};
    site::FillFromSiteFile(*this, fields);
    Edit4.SetText(fields.letter);
    Edit5.SetText(fields.server);
    Edit7.SetText(fields.dictionary);
}

void TForm1::BeginSiteRecord() {
    siteRun_.start = Os().clock.Now();
    siteRun_.started = Os().clock.Steady();
    siteRun_.firstLine = RichEdit1.log.Size();
    arrivals.clear();
    NoteSiteServer();
}

void TForm1::NoteSiteServer() {
    keepCheckedSums = !Station(*this);
    // Packages come from the server's install folder only when the letter reaches one.
    const std::string letter = Edit4.Text();
    const bool reached = Station(*this) && Config().packagesFromServer && letter.size() == 2 && letter[1] == ':' &&
                         Os().files.DirectoryExists(letter + "\\olvaxen\\install");
    siteServerRoot = reached ? letter + "\\" : "";
    siteLocalRoot = Edit1.Text();
}

void TForm1::LeaveSiteResult() {
    // The server's first installation tells its workstations how to reach it.
    if (!Station(*this) && RadioGroup1.ItemIndex() == 0 && lastRun_ == LastRun::Completed)
        site::WriteSiteFile(*this, Edit1.Text(),
                            {GetComputerNameFunc(), Edit5.Text(), Edit4.Text(),
                             Edit4.Text() + "\\olvaxen\\dat\\dtvdat_s.cdd",
                             model::DateTimeText(Os().clock.Now(), Os().clock.Locale()), model::kProgramVersion});
    if (lastSavedLog_.empty())
        return; // a run that kept no log leaves no result either
    site::SiteRecord record;
    record.version = model::kProgramVersion;
    record.computer = GetComputerNameFunc();
    record.role = RadioGroup2.Items().at(RadioGroup2.ItemIndex());
    record.installation = RadioGroup1.Items().at(RadioGroup1.ItemIndex());
    record.root = Edit1.Text();
    record.letter = Edit4.Text();
    record.server = Edit5.Text();
    record.start = IsoTime(siteRun_.start);
    record.end = IsoTime(Os().clock.Now());
    record.seconds = std::chrono::duration_cast<std::chrono::seconds>(Os().clock.Steady() - siteRun_.started).count();
    for (size_t i = siteRun_.firstLine; i < RichEdit1.log.Size(); ++i) {
        if (RichEdit1.log.Lines()[i].text.rfind("*** ", 0) == 0)
            record.failureLines.push_back(RichEdit1.log.Lines()[i].text);
    }
    record.savedLog = lastSavedLog_;
    for (const auto& arrival : arrivals)
        record.packages.push_back({arrival.file, arrival.fromSiteServer ? "servidor" : "fabricante"});
    record.exitStatus = ExitStatusOf(lastRun_, !record.failureLines.empty(), Os().system);
    const std::string folder = site::ResultsFolder(*this, Edit1.Text(), Edit4.Text(), Station(*this));
    site::LeaveResult(*this, folder, std::move(record), lastSavedLog_);
}

} // namespace olv::app
