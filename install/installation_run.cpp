#include "install/installation_run.h"

#include "install/folders.h"
#include "install/public_ip.h"
#include "install/run_lock.h"
#include "install/steps.h"
#include "model/time_text.h"
#include "text/outside.h"

namespace olv::install {
namespace {

using model::InstallView;

// At the start the overall gauge counts the steps to come.
constexpr int kOverallGaugeMax = 21;
constexpr size_t kComputerNameShown = 20;

bool Always(InstallView&) {
    return true;
}

template <typename F> std::function<bool(InstallView&)> Work(F f) {
    return [f](InstallView& form) {
        f(form);
        return true;
    };
}

// A step gated by a box of the window, read when the step is reached.
std::function<bool(InstallView&)> Checked(const char* caption) {
    return [caption](InstallView& form) { return form.Option(caption); };
}

bool Server(InstallView& form) {
    return form.Chosen("Servidor");
}
bool FirstInstallation(InstallView& form) {
    return form.Chosen("1ª Instalação");
}
bool FirstInstallationOfTheServer(InstallView& form) {
    return FirstInstallation(form) && Server(form);
}

std::function<bool(InstallView&)> Package(int step) {
    return Work([step](InstallView& form) { ProgramPackageStep(form, step); });
}

} // namespace

std::vector<Step> StepTable() {
    return {
        {1, Checked("Criar Pastas"), Work(CreateFolderTree), GaugeStep::None},
        {2, Always, Work(SupportShortcutStep), GaugeStep::Always},
        {3, Checked("Download cnx"), MiddlewareDownloadStep, GaugeStep::Always},
        {4, Checked("Executar cnx client"), MiddlewareSetupStep, GaugeStep::None},
        // Step 5 steps the gauge itself, before the "Ler" action.
        {5, Always, Work(SetupFinishedStep), GaugeStep::None},
        {6, Server, Work(ReportPackageStep), GaugeStep::Always},
        {7, Checked("Dlls adicionais"), Work(LibrariesStep), GaugeStep::Always},
        {8, Checked("Programas"), Package(8), GaugeStep::WhenRun},
        {9, Always, Package(9), GaugeStep::Always},
        {10, Always, Package(10), GaugeStep::Always},
        {11, Always, Package(11), GaugeStep::Always},
        {12, Always, Package(12), GaugeStep::Always},
        {13, Always, Package(13), GaugeStep::Always},
        {14, Always, Package(14), GaugeStep::Always},
        {15, Always, Package(15), GaugeStep::Always},
        {16, Checked("Schemas"), Package(16), GaugeStep::Always},
        {17, Checked("Connx"), Work(MiddlewareFoldersStep), GaugeStep::Always},
        {18, Always, Work(DictionaryGeneratorStep), GaugeStep::None},
        {19, FirstInstallationOfTheServer, Work(DataFolderStep), GaugeStep::Always},
        {20, FirstInstallation, SettingsFilesStep, GaugeStep::None},
        {21, Always, Work(DatabaseCheckStep), GaugeStep::Always},
        {22, Checked("Crystal11"), Work(ReportRuntimeStep), GaugeStep::WhenRun},
    };
}

RunOutcome InstallationRun::Execute() {
    if (!Start())
        return RunOutcome::Busy;
    for (const Step& step : steps_) {
        if (form_.Abandoning())
            return Leave();
        const bool runs = step.gate(form_);
        if (runs && !step.work(form_)) // the step wrote its line; nothing else follows
            return form_.Abandoning() ? Leave() : RunOutcome::Aborted;
        if (step.gauge == GaugeStep::Always || (step.gauge == GaugeStep::WhenRun && runs)) {
            StepGauge2();
            form_.PintaPalavras();
        }
    }
    if (form_.Abandoning())
        return Leave();
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(form_.Os().clock.Steady() - started_);
    log_ = CompletionStep(form_, model::ElapsedText(elapsed.count(), form_.Os().clock.Locale()));
    return RunOutcome::Completed;
}

// A run the program was told to stop says so and keeps its log as the end of a run does, but
// sends nothing; one the user left by closing the window just ends.
RunOutcome InstallationRun::Leave() {
    if (form_.StopReason().empty())
        return RunOutcome::Abandoned;
    form_.Log("*** Instalação interrompida: " + form_.StopReason());
    log_ = {SaveRunLog(form_), std::nullopt};
    return RunOutcome::Interrupted;
}

// False when another run holds the installation: its line is logged and nothing else is done.
bool InstallationRun::Start() {
    form_.DimDictionaryFields();
    form_.OverallGauge().SetProgress(0);
    form_.OverallGauge().SetMaxValue(kOverallGaugeMax);
    auto& clock = form_.Os().clock;
    form_.Log("*Início: " + model::DateTimeText(clock.Now(), clock.Locale()));
    started_ = clock.Steady();
    // The server may have published new packages since the last run; a setup program an earlier
    // run left running is not this run's.
    form_.memory.Clear();
    form_.restartNeeded = false;
    CreateRootFolders(form_);
    auto lock = LockInstallation(form_, form_.InstallRoot());
    if (!lock && lock.Kind() == ErrorKind::Exists) {
        form_.Log(lock.Message());
        return false;
    }
    // A root where the lock cannot even be made (no such drive or folder) holds nothing another
    // run could share; the run goes on and its steps say what they could not do.
    if (lock)
        lock_ = std::move(*lock);
    Identify();
    StepGauge2();
    form_.ProcessMessages();
    return true;
}

void InstallationRun::Identify() {
    form_.Log(IdentificationLine(form_.ComputerName(), PublicAddress(form_)));
}

std::string IdentificationLine(const std::string& computerName, const std::string& address) {
    return text::SingleLine(computerName.substr(0, kComputerNameShown)) + " " + address;
}

void InstallationRun::StepGauge2() {
    form_.OverallGauge().AddProgress(1);
}

} // namespace olv::install
