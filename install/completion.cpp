#include "install/installation_run.h"
#include "install/setup_program.h"
#include "install/steps.h"
#include "model/keyword_painter.h"
#include "model/time_text.h"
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

void DemonstrationLine(model::InstallView& form) {
    const auto& query = form.Query();
    if (!query.open || query.columns.size() < 2) {
        form.Log("Versão Demonstração: select empresa ?");
        return;
    }
    form.Log("Versão Demonstração Empresa Nome...: " + (query.firstRow.size() > 1 ? query.firstRow[1] : ""));
}

const char* const kLogFolder = "olvaxen\\tmp\\";

LogOutcome SaveAndUpload(model::InstallView& form) {
    const std::string saved = SaveRunLog(form);
    if (saved.empty())
        return {}; // nothing to upload
    const Settings& settings = form.Config();
    const bool uploaded =
        transfer::PutFileFtp(form, settings.ftpUser, settings.ftpPassword, settings.ftpHost, "/www/olvaxen/instalacoes",
                             std::string(text::FolderPath(saved)), std::string(text::FileName(saved)));
    if (!uploaded)
        form.Log("ftpnaook");
    return {saved, uploaded};
}

} // namespace

std::string SaveRunLog(model::InstallView& form) {
    const std::string path = form.InstallRoot() + kLogFolder + LogFileName(form.Os().clock.Now());
    const std::string text = form.History().SavedText();
    if (Status saved = form.BesideEvents([&] { return form.Os().files.WriteFile(path, text); }); !saved) {
        // The log stays in the window, and this line says why.
        form.Log("*** Não salvei o log em " + path + ": " + saved.message);
        return "";
    }
    return path;
}

LogOutcome CompletionStep(model::InstallView& form, const std::string& elapsed) {
    form.Log(std::string("    ") + model::kSuccessBanner + " Tempo decorrido: " + elapsed);
    DemonstrationLine(form);
    const LogOutcome saved = SaveAndUpload(form);
    form.OverallGauge().AddProgress(1);
    form.PintaPalavras();
    return saved;
}

void SetupFinishedStep(model::InstallView& form) {
    form.Log("Aguarde instalação do cnxsetup... ");
    form.PintaPalavras();
    // A wait the technician stopped says so itself; the setup may still be running.
    if (!InstallationRun::WaitForProgram(form, "Setup.exe")) {
        form.Log(" Setup está fechado. ");
        ReadSetupEnd(form, "Setup.exe");
    }
    form.OverallGauge().AddProgress(1);
    // Shows the data source as the middleware setup left it.
    form.Press("Ler");
    form.PintaPalavras();
}

} // namespace olv::install
