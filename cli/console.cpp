#include "cli/console.h"

#include "cli/console_output.h"
#include "cli/form_options.h"
#include "cli/press_echo.h"
#include "cli/result_file.h"
#include "cli/run_result.h"
#include "platform/replacing_file.h"
#include "site/site_page.h"
#include "site/site_results.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

namespace olv::cli {
namespace {

constexpr auto kPauseSlice = std::chrono::milliseconds(50);

// Looks for a stop request and passes it to the work in progress.
void NoteStop(model::FormModel& form) {
    if (form.Abandoning())
        return;
    if (const auto stop = form.Os().system.PendingStop())
        form.RequestStop(stop->name);
}

// Written under a temporary name beside the file, which takes its name once complete; "-"
// is standard output.
Status WriteResult(const std::string& path, const std::string& json) {
    if (path == kStandardOutput) {
        std::cout << json << std::flush;
        return std::cout ? Status::Ok() : Status::Error("falha ao escrever na saída padrão");
    }
    if (const std::string refusal = ResultFileRefusal(path); !refusal.empty())
        return Status::Error(refusal);
    platform::ReplacingFile file;
    if (Status created = file.Create(path); !created)
        return created;
    if (Status written = file.Write(json.data(), json.size()); !written)
        return written;
    return file.Commit();
}

class Invocation {
public:
    Invocation(const Options& options, app::TForm1& form, ConsoleHost& host, ConsoleOutput& output)
        : options_(options), form_(form), host_(host), output_(output), echo_(form) {}

    int Run();

private:
    void Press(const std::string& name);
    int ExitStatus() const;
    void Report();

    const Options& options_;
    app::TForm1& form_;
    ConsoleHost& host_;
    ConsoleOutput& output_;
    PressEcho echo_;
    RunResult result_;
};

int Invocation::Run() {
    auto& clock = form_.Os().clock;
    result_.start = clock.Now();
    const auto started = clock.Steady();
    const size_t firstLine = form_.RichEdit1.log.Size();
    const std::vector<std::string> presses =
        options_.presses.empty() ? std::vector<std::string>{"Instalar"} : options_.presses;
    for (const auto& name : presses) {
        NoteStop(form_);
        if (host_.closeRequested || form_.Abandoning())
            break;
        Press(name);
    }
    result_.end = clock.Now();
    result_.elapsedSeconds = std::chrono::duration_cast<std::chrono::seconds>(clock.Steady() - started).count();
    result_.failureLines = FailureLines(form_.RichEdit1.log, firstLine);
    result_.exitStatus = ExitStatus();
    Report();
    return result_.exitStatus;
}

void Invocation::Press(const std::string& name) {
    model::Button* button = FindButton(form_, name);
    button->Click();
    std::ostringstream changes;
    echo_.PrintChanges(changes);
    output_.Print(changes.str());
    if (button != &form_.BitBtn1)
        return;
    const auto here = form_.LastSavedLog().empty() ? std::nullopt : form_.Os().files.NativePath(form_.LastSavedLog());
    NoteRun(result_, form_.LastRunOutcome() == app::LastRun::Aborted, form_.LastSavedLog(), here ? *here : "",
            form_.LastLogUploaded());
    result_.busy = result_.busy || form_.LastRunOutcome() == app::LastRun::Busy;
    result_.refused = result_.refused || form_.LastRunOutcome() == app::LastRun::Refused;
    result_.restartNeeded = result_.restartNeeded || form_.restartNeeded;
}

int Invocation::ExitStatus() const {
    const auto stop = form_.Os().system.PendingStop();
    return ExitStatusOf(result_, stop ? std::optional<int>(stop->exitStatus) : std::nullopt);
}

// The result file first: a file that cannot be written changes the status the summary gives.
void Invocation::Report() {
    if (options_.resultFile) {
        if (Status written = WriteResult(*options_.resultFile, ResultJson(result_, form_, options_)); !written) {
            output_.Note("instalador: não foi possível gravar o resultado em " + *options_.resultFile + ": " +
                         written.message + "\n");
            if (result_.exitStatus == kCompleted)
                result_.exitStatus = kResultNotWritten;
        }
    }
    output_.Note(SummaryText(result_, form_.Os().clock.Locale()));
}

// The site's table on the standard output: 3 when any computer's last run failed.
int SiteSituation(app::TForm1& form) {
    const std::string folder = site::ResultsFolder(form, form.Edit1.Text(), form.Edit4.Text(), true);
    const auto records = site::ReadResults(form, folder);
    std::cout << "Situação do site em " << folder << "\n" << site::SiteTableText(records) << std::flush;
    const bool failed = std::any_of(records.begin(), records.end(), [](const auto& r) { return r.Failed(); });
    return failed ? kCompletedWithFailures : kCompleted;
}

} // namespace

void ConsoleHost::ProcessMessages() {
    if (form_)
        NoteStop(*form_);
}

void ConsoleHost::Pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    for (;;) {
        ProcessMessages();
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero() || (form_ && form_->Abandoning()))
            return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kPauseSlice));
    }
}

void ConsoleHost::ShowMessage(const std::string& text) {
    if (form_)
        form_->Log(text);
}

bool ConsoleHost::Confirm(const std::string& text) {
    ShowMessage(text + " (sim)");
    return true;
}

int RunUnattended(const Options& options, app::TForm1& form, ConsoleHost& host) {
    std::string error;
    if (!CheckNames(options, form, error)) {
        std::cerr << "instalador: " << error << "\n";
        return kUsage;
    }
    if (options.resultFile) {
        if (const std::string refusal = ResultFileRefusal(*options.resultFile); !refusal.empty()) {
            std::cerr << "instalador: --resultado " << *options.resultFile << ": " << refusal << "\n";
            return kUsage;
        }
    }
    host.Attach(&form);
    ConsoleOutput output(form, ConsoleLook::OfStreams());
    form.RichEdit1.log.AddObserver(&output);
    form.SetObserver(&output);

    form.FormCreate();
    form.FormShow();
    ApplyChoices(options, form);
    // No one to ask "Continuar mesmo assim?": the command line answers it.
    form.answerToFailedChecks = options.despiteChecks;
    const int status = options.situation ? SiteSituation(form) : Invocation(options, form, host, output).Run();
    form.FormClose();

    form.SetObserver(nullptr);
    form.RichEdit1.log.RemoveObserver(&output);
    return status;
}

} // namespace olv::cli
