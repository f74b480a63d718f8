// Step 22 of the run: the report runtime's installer is fetched, started and waited for.
#include "install/installation_run.h"
#include "install/packages.h"
#include "install/setup_program.h"
#include "install/steps.h"
#include "transfer/transfer.h"

namespace olv::install {
namespace {

// Folders of the older database engine, pointed out when present.
constexpr const char* kEngineFolders[] = {"C:\\Program Files (x86)\\Common Files\\Borland Shared\\BDE",
                                          "C:\\Program Files\\Common Files\\Borland Shared\\BDE"};

} // namespace

void ReportRuntimeStep(model::InstallView& form) {
    auto& files = form.Os().files;
    const std::string folder = form.InstallRoot() + kInstallFolder;
    if (!transfer::getFileFtp(form, kInstallers, folder, "CrRuntime.zip"))
        form.Log("*** CrRuntime.zip Não encontrou e não conseguiu baixar CrRuntime.zip");
    if (files.FileExists(folder + "CrRuntime.zip"))
        transfer::Descompactar(form, folder + "CrRuntime.zip", folder);
    else
        form.Log("*** Não encontrado: " + folder + "CrRuntime.zip");
    if (files.FileExists(folder + "CrRuntime.exe"))
        (void)StartSetup(form, folder + "CrRuntime.exe", "", ""); // a failed start is its own line
    else
        form.Log("*** Não encontrado: " + folder + "CrRuntime.exe");
    form.Log("Aguardando instalação do Crystal ---->  AVANÇAR, INSTALAR E FINALIZAR INSTALAÇÃO Crystal ...");
    for (const char* engine : kEngineFolders) {
        if (files.DirectoryExists(engine))
            form.Log(std::string("Atenção, existe ") + engine);
    }
    form.PintaPalavras();
    if (!InstallationRun::WaitForProgram(form, "CrRuntime.exe")) // a wait given up says so itself
        ReadSetupEnd(form, "CrRuntime.exe");
}

} // namespace olv::install
