// The second tab's actions before and after a run: verification, repair, diagnostic bundle.
#include "app/form.h"

#include "checks/diagnostic_bundle.h"
#include "checks/installation_repair.h"
#include "checks/installation_verify.h"
#include "checks/run_checks.h"
#include "config/settings_files.h"
#include "install/run_lock.h"
#include "install/shortcuts.h"

namespace olv::app {

void TForm1::BindCheckHandlers() {
    BitBtn22.onClick = [this] { BitBtn22Click(); };
    BitBtn23.onClick = [this] { BitBtn23Click(); };
    BitBtn24.onClick = [this] { BitBtn24Click(); };
    BitBtn25.onClick = [this] { BitBtn25Click(); };
}

bool TForm1::RunBlocks(const model::Button& button) {
    if (!running_)
        return false;
    Log("*** \"" + button.Caption() + "\": aguarde o fim da instalação");
    return true;
}

// Every check's line, "Ok" ones included.
void TForm1::BitBtn22Click() {
    if (RunBlocks(BitBtn22))
        return;
    Log("Verificando antes da instalação em " + Edit1.Text());
    NoteSiteServer();
    for (const auto& outcome : checks::RunChecks(*this, checks::PlanFor(*this)))
        Log(outcome.line);
    PintaPalavras();
}

// In the run only what fails is written, so a healthy run's log is as it always was. A check that
// makes the run pointless stops it before anything is touched, unless the technician goes on. An
// installation another run holds is left to the run, which refuses it with its own line.
bool TForm1::ChecksAllowRun() {
    if (install::BusyLine(*this, Edit1.Text()))
        return true;
    std::string reasons;
    for (const auto& outcome : checks::RunChecks(*this, checks::PlanFor(*this))) {
        if (outcome.severity == checks::Severity::Ok)
            continue;
        Log(outcome.line);
        if (outcome.severity == checks::Severity::Blocking)
            reasons += outcome.line.substr(4) + "\n"; // without the "*** "
    }
    if (reasons.empty() || Abandoning()) // a window closed meanwhile ends the run at its start
        return true;
    PintaPalavras();
    const bool goOn =
        answerToFailedChecks ? *answerToFailedChecks : Host().Confirm(reasons + "\nContinuar mesmo assim?");
    Log(goOn ? "Continuando mesmo assim, como pedido." : "*** Instalação não iniciada.");
    PintaPalavras();
    return goOn;
}

void TForm1::BitBtn23Click() {
    if (!RunBlocks(BitBtn23))
        (void)checks::VerifyInstallation(*this, Edit1.Text()); // its lines say everything
}

// The packages' files first; then what the run makes from the window's choices: the shortcuts,
// the data source (as "Reg. DTVDAT") and a settings file that is missing, never one that exists.
void TForm1::BitBtn24Click() {
    if (RunBlocks(BitBtn24) || DatabaseWaiting())
        return;
    WhileInstallationLocked([this] { Repair(); });
}

void TForm1::Repair() {
    const std::string root = Edit1.Text();
    memory.Clear(); // the server may have published new sums since the last fetch
    NoteSiteServer();
    (void)checks::RepairInstallation(*this, root); // its lines say everything
    install::ProgramShortcuts(*this);
    BitBtn14.Click();
    auto& files = Os().files;
    if (!files.FileExists(root + "olvaxen\\config.ini") || !files.FileExists(root + "olvaxen\\exe\\estacao.ini")) {
        if (Status written = config::Cria_Est_Conf(*this, root, Edit4.Text(), Edit5.Text()); !written)
            Log("*** " + written.message);
    }
    PintaPalavras();
}

void TForm1::BitBtn25Click() {
    if (!RunBlocks(BitBtn25))
        (void)checks::SaveDiagnosticBundle(*this, Edit1.Text()); // its lines say where it went
}

} // namespace olv::app
