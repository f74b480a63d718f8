#include "install/installation_run.h"

#include "app/time_text.h"
#include "install/folders.h"
#include "install/public_ip.h"
#include "install/steps.h"
#include "text/outside.h"

namespace olv::install {
namespace {

using app::FormModel;

// The start: Edit6 and Edit8, the data-dictionary fields, turn light grey; Gauge2 counts the
// steps to come.
constexpr app::Rgb kLightGrey = 0xD8D8D8;
constexpr int kOverallGaugeMax = 21;
constexpr size_t kComputerNameShown = 20;

bool Always(FormModel&) {
    return true;
}

template <typename F> std::function<bool(FormModel&)> Work(F f) {
    return [f](FormModel& form) {
        f(form);
        return true;
    };
}

std::function<bool(FormModel&)> Checked(app::CheckBox FormModel::*box) {
    return [box](FormModel& form) { return (form.*box).Checked(); };
}

// RadioGroup2 "Servidor" / "Estação".
bool Server(FormModel& form) {
    return form.RadioGroup2.ItemIndex() == 0;
}
// RadioGroup1 "1ª Instalação" / "Re-Instalar".
bool FirstInstallation(FormModel& form) {
    return form.RadioGroup1.ItemIndex() == 0;
}
bool FirstInstallationOfTheServer(FormModel& form) {
    return FirstInstallation(form) && Server(form);
}

std::function<bool(FormModel&)> Package(int step) {
    return Work([step](FormModel& form) { ProgramPackageStep(form, step); });
}

} // namespace

std::vector<Step> StepTable() {
    return {
        {1, Checked(&FormModel::CheckBox3 /* "Criar Pastas" */), Work(CreateFolderTree), GaugeStep::None},
        {2, Always, Work(SupportShortcutStep), GaugeStep::Always},
        {3, Checked(&FormModel::CheckBox1 /* "Download cnx" */), MiddlewareDownloadStep, GaugeStep::Always},
        {4, Checked(&FormModel::CheckBox2 /* "Executar cnx client" */), MiddlewareSetupStep, GaugeStep::None},
        // Step 5 steps the gauge itself, before the "Ler" action.
        {5, Always, Work(SetupFinishedStep), GaugeStep::None},
        {6, Server, Work(ReportPackageStep), GaugeStep::Always},
        {7, Checked(&FormModel::CheckBox4 /* "Dlls adicionais" */), Work(LibrariesStep), GaugeStep::Always},
        {8, Checked(&FormModel::CheckBox5 /* "Programas" */), Package(8), GaugeStep::WhenRun},
        {9, Always, Package(9), GaugeStep::Always},
        {10, Always, Package(10), GaugeStep::Always},
        {11, Always, Package(11), GaugeStep::Always},
        {12, Always, Package(12), GaugeStep::Always},
        {13, Always, Package(13), GaugeStep::Always},
        {14, Always, Package(14), GaugeStep::Always},
        {15, Always, Package(15), GaugeStep::Always},
        {16, Checked(&FormModel::CheckBox7 /* "Schemas" */), Package(16), GaugeStep::Always},
        {17, Checked(&FormModel::CheckBox10 /* "Connx" */), Work(MiddlewareFoldersStep), GaugeStep::Always},
        {18, Always, Work(DictionaryGeneratorStep), GaugeStep::None},
        {19, FirstInstallationOfTheServer, Work(DataFolderStep), GaugeStep::Always},
        {20, FirstInstallation, SettingsFilesStep, GaugeStep::None},
        {21, Always, Work(DatabaseCheckStep), GaugeStep::Always},
        {22, Checked(&FormModel::CheckBox19 /* "Crystal11" */), Work(ReportRuntimeStep), GaugeStep::WhenRun},
    };
}

RunOutcome InstallationRun::Execute() {
    Start();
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
    savedLog_ = CompletionStep(form_, app::ElapsedText(elapsed.count(), form_.Os().clock.Locale()));
    return RunOutcome::Completed;
}

// A run the program was told to stop says so and keeps its log as the end of a run does, but
// sends nothing; one the user left by closing the window just ends.
RunOutcome InstallationRun::Leave() {
    if (form_.StopReason().empty())
        return RunOutcome::Abandoned;
    form_.Log("*** Instalação interrompida: " + form_.StopReason());
    savedLog_ = SaveRunLog(form_);
    return RunOutcome::Interrupted;
}

void InstallationRun::Start() {
    form_.Edit6.SetBackground(kLightGrey);
    form_.Edit8.SetBackground(kLightGrey);
    form_.Gauge2.SetProgress(0);
    form_.Gauge2.SetMaxValue(kOverallGaugeMax);
    auto& clock = form_.Os().clock;
    form_.Log("*Início: " + app::DateTimeText(clock.Now(), clock.Locale()));
    started_ = clock.Steady();
    form_.serverSums.clear(); // the server may have published new packages since the last run
    form_.restartNeeded = false;
    form_.setupProgram.reset(); // one a left run still held is not this run's
    CreateRootFolders(form_);
    Identify();
    StepGauge2();
    form_.ProcessMessages();
}

void InstallationRun::Identify() {
    form_.Log(IdentificationLine(form_.GetComputerNameFunc(), PublicAddress(form_)));
}

std::string IdentificationLine(const std::string& computerName, const std::string& address) {
    return text::SingleLine(computerName.substr(0, kComputerNameShown)) + " " + address;
}

void InstallationRun::StepGauge2() {
    form_.Gauge2.AddProgress(1);
}

} // namespace olv::install
