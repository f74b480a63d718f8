#include "install/installation_run.h"

#include "app/time_text.h"
#include "install/folders.h"
#include "install/process_exists.h"
#include "install/public_ip.h"
#include "install/steps.h"

#include <functional>

namespace olv::install {
namespace {

using app::FormModel;

enum class Gauge { None, Always, WhenRun };

struct Step {
    int number;
    std::function<bool(FormModel&)> gate; // read when the step is reached
    std::function<bool(FormModel&)> work; // false aborts the run
    Gauge gauge;
};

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

bool Server(FormModel& form) {
    return form.RadioGroup2.ItemIndex() == 0;
}
bool FirstInstallation(FormModel& form) {
    return form.RadioGroup1.ItemIndex() == 0;
}

std::function<bool(FormModel&)> Package(int step) {
    return Work([step](FormModel& form) { ProgramPackageStep(form, step); });
}

std::vector<Step> StepTable() {
    return {
        {1, Checked(&FormModel::CheckBox3), Work(CreateFolderTree), Gauge::None},
        {2, Always, Work(SupportShortcutStep), Gauge::Always},
        {3, Checked(&FormModel::CheckBox1), MiddlewareDownloadStep, Gauge::Always},
        {4, Checked(&FormModel::CheckBox2), MiddlewareSetupStep, Gauge::None},
        // Step 5 steps the gauge itself, before the "Ler" action.
        {5, Always, Work(SetupFinishedStep), Gauge::None},
        {6, Server, Work(ReportPackageStep), Gauge::Always},
        {7, Checked(&FormModel::CheckBox4), Work(LibrariesStep), Gauge::Always},
        {8, Checked(&FormModel::CheckBox5), Package(8), Gauge::WhenRun},
        {9, Always, Package(9), Gauge::Always},
        {10, Always, Package(10), Gauge::Always},
        {11, Always, Package(11), Gauge::Always},
        {12, Always, Package(12), Gauge::Always},
        {13, Always, Package(13), Gauge::Always},
        {14, Always, Package(14), Gauge::Always},
        {15, Always, Package(15), Gauge::Always},
        {16, Checked(&FormModel::CheckBox7), Package(16), Gauge::Always},
        {17, Checked(&FormModel::CheckBox10), Work(MiddlewareFoldersStep), Gauge::Always},
        {18, Always, Work(DictionaryGeneratorStep), Gauge::None},
        {19, [](FormModel& f) { return FirstInstallation(f) && Server(f); }, Work(DataFolderStep), Gauge::Always},
        {20, FirstInstallation, SettingsFilesStep, Gauge::None},
        {21, Always, Work(DatabaseCheckStep), Gauge::Always},
        {22, Checked(&FormModel::CheckBox19), Work(ReportRuntimeStep), Gauge::WhenRun},
    };
}

} // namespace

RunOutcome InstallationRun::Execute() {
    Start();
    for (const Step& step : StepTable()) {
        if (form_.Abandoning())
            return RunOutcome::Abandoned;
        const bool runs = step.gate(form_);
        if (runs && !step.work(form_))
            return RunOutcome::Aborted; // the step wrote its line; nothing else follows
        if (step.gauge == Gauge::Always || (step.gauge == Gauge::WhenRun && runs)) {
            StepGauge2();
            form_.PintaPalavras();
        }
    }
    if (form_.Abandoning())
        return RunOutcome::Abandoned;
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(form_.Os().clock.Steady() - started_);
    CompletionStep(form_, app::ElapsedText(elapsed.count(), form_.Os().clock.Locale()));
    return RunOutcome::Completed;
}

void InstallationRun::Start() {
    form_.Edit6.SetBackground(0xD8D8D8);
    form_.Edit8.SetBackground(0xD8D8D8);
    form_.Gauge2.SetProgress(0);
    form_.Gauge2.SetMaxValue(21);
    auto& clock = form_.Os().clock;
    form_.Log("*Início: " + app::DateTimeText(clock.Now(), clock.Locale()));
    started_ = clock.Steady();
    CreateRootFolders(form_);
    Identify();
    StepGauge2();
    form_.ProcessMessages();
}

void InstallationRun::Identify() {
    std::string address;
    for (int attempt = 0; attempt < 11; ++attempt) {
        address = GetPublicIP(form_.Os().http, form_.Config().publicAddressUrl);
        if (address.size() > 8)
            break;
    }
    form_.Log(IdentificationLine(form_.GetComputerNameFunc(), address));
}

std::string IdentificationLine(const std::string& computerName, const std::string& address) {
    return computerName.substr(0, 20) + " " + address;
}

void InstallationRun::StepGauge2() {
    form_.Gauge2.AddProgress(1);
}

void InstallationRun::WaitForProgram(app::FormModel& form, const std::string& fileName) {
    form.Gauge1.SetMaxValue(999);
    form.Gauge1.SetProgress(0);
    for (int pass = 0; pass < 1000; ++pass) {
        form.Pause(1000);
        form.Gauge1.AddProgress(1);
        form.PintaPalavras();
        if (!ProcessExists(form.Os().processes, fileName) || form.Abandoning())
            break;
    }
    form.Gauge1.SetMaxValue(0);
}

} // namespace olv::install
