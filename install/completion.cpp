#include "app/time_text.h"
#include "install/installation_run.h"
#include "install/setup_program.h"
#include "install/steps.h"
#include "text/paths.h"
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

const char* const kLogFolder = "olvaxen\\tmp\\";

std::string SaveAndUpload(app::FormModel& form) {
    const std::string saved = SaveRunLog(form);
    if (saved.empty())
        return saved; // nothing to upload
    const Settings& settings = form.Config();
    if (!transfer::PutFileFtp(form, settings.ftpUser, settings.ftpPassword, settings.ftpHost,
                              "/www/olvaxen/instalacoes", std::string(text::FolderPath(saved)),
                              std::string(text::FileName(saved))))
        form.Log("ftpnaook");
    return saved;
}

} // namespace

std::string SaveRunLog(app::FormModel& form) {
    const std::string path = form.Edit1.Text() + kLogFolder + LogFileName(form.Os().clock.Now());
    if (Status saved = form.Os().files.WriteFile(path, form.RichEdit1.log.SavedText()); !saved) {
        // The log stays in the window, and this line says why.
        form.Log("*** Não salvei o log em " + path + ": " + saved.message);
        return "";
    }
    return path;
}

std::string CompletionStep(app::FormModel& form, const std::string& elapsed) {
    form.Log(std::string("    ") + app::kSuccessBanner + " Tempo decorrido: " + elapsed);
    DemonstrationLine(form);
    const std::string saved = SaveAndUpload(form);
    form.Gauge2.AddProgress(1);
    form.PintaPalavras();
    return saved;
}

void SetupFinishedStep(app::FormModel& form) {
    form.Log("Aguarde instalação do cnxsetup... ");
    form.PintaPalavras();
    InstallationRun::WaitForProgram(form, "Setup.exe");
    form.Log(" Setup está fechado. ");
    ReadSetupEnd(form, "Setup.exe");
    form.Gauge2.AddProgress(1);
    // Shows the data source as the middleware setup left it.
    form.PressLer();
    form.PintaPalavras();
}

} // namespace olv::install
