#include "app/time_text.h"
#include "install/installation_run.h"
#include "install/steps.h"
#include "transfer/transfer.h"

#include <cstdio>

namespace olv::install {
namespace {

// f + yy-mm-dd hhmmss + .txt
std::string LogFileName(const platform::LocalTime& t) {
    char name[40];
    std::snprintf(name, sizeof name, "f%02d-%02d-%02d %02d%02d%02d.txt", t.year % 100, t.month, t.day, t.hour, t.minute,
                  t.second);
    return name;
}

void DemonstrationLine(app::FormModel& form) {
    const auto& query = form.Query1;
    if (!query.open || query.columns.size() < 2) {
        form.Log("Versão Demonstração: select empresa ?");
        return;
    }
    form.Log("Versão Demonstração Empresa Nome...: " + (query.firstRow.size() > 1 ? query.firstRow[1] : ""));
}

void SaveAndUpload(app::FormModel& form) {
    const std::string folder = form.Edit1.Text() + "olvaxen\\tmp\\";
    const std::string name = LogFileName(form.Os().clock.Now());
    if (Status saved = form.Os().files.WriteFile(folder + name, form.RichEdit1.log.SavedText()); !saved) {
        // Nothing to upload; the log stays in the window, and this line says why.
        form.Log("*** Não salvei o log em " + folder + name + ": " + saved.message);
        return;
    }
    const Settings& settings = form.Config();
    if (!transfer::PutFileFtp(form, settings.ftpUser, settings.ftpPassword, settings.ftpHost,
                              "/www/olvaxen/instalacoes", folder, name))
        form.Log("ftpnaook");
}

} // namespace

void CompletionStep(app::FormModel& form, const std::string& elapsed) {
    form.Log(std::string("    ") + app::kSuccessBanner + " Tempo decorrido: " + elapsed);
    DemonstrationLine(form);
    SaveAndUpload(form);
    form.Gauge2.AddProgress(1);
    form.PintaPalavras();
}

void SetupFinishedStep(app::FormModel& form) {
    form.Log("Aguarde instalação do cnxsetup... ");
    form.PintaPalavras();
    InstallationRun::WaitForProgram(form, "Setup.exe");
    form.Log(" Setup está fechado. ");
    form.Gauge2.AddProgress(1);
    // Shows the data source as the middleware setup left it.
    form.PressLer();
    form.PintaPalavras();
}

} // namespace olv::install
