// The steps of the run that install the database middleware's client (3 and 4), take over
// its folders of the older layout (17) and place its dictionary generator (18).
#include "install/packages.h"
#include "install/setup_program.h"
#include "install/steps.h"
#include "transfer/transfer.h"

namespace olv::install {
namespace {

constexpr const char* kClientPackage = "cnxsetup.zip";
constexpr const char* kSetupFolder = "olvaxen\\install\\cnxsetup\\";
constexpr const char* kGeneratorPackage = "cddgen.zip";
constexpr const char* kGeneratorFolder = "olvaxen\\connx\\UTILS";

// A rename of the whole folder; the line is written only when it succeeded.
bool MoveFolder(model::InstallView& form, const std::string& from, const std::string& to) {
    if (!form.Os().files.Move(from, to))
        return false;
    form.Log("Movi pasta " + from + " para " + to);
    return true;
}

} // namespace

bool MiddlewareDownloadStep(model::InstallView& form) {
    if (!transfer::getFileFtp(form, kInstallers, form.InstallRoot() + kInstallFolder, kClientPackage)) {
        form.Log("*** Download cnxsetup.zip Não Concluído. Não encontrou e não conseguiu baixar, então abort.");
        return false;
    }
    form.Log("Download cnxsetup.zip Concluído");
    return true;
}

bool MiddlewareSetupStep(model::InstallView& form) {
    auto& files = form.Os().files;
    const std::string root = form.InstallRoot();
    const std::string package = root + kInstallFolder + kClientPackage;
    if (files.FileExists(package))
        transfer::Descompactar(form, package, root + kInstallFolder);
    else
        form.Log("*** cnxsetup Não encontrado: " + package);
    form.PintaPalavras();

    const std::string setup = root + kSetupFolder + "setup.exe";
    if (!files.FileExists(setup)) {
        form.Log("*** Não encontrado: " + setup + " - Abortado");
        return false;
    }
    // A silent setup driven by its answer file; the run waits for it in the next step, which
    // reads how it ended. A start that fails says so here and the run goes on as before.
    (void)StartSetup(form, setup, "-s -f1" + root + kSetupFolder + "setup.iss", root + kSetupFolder);
    return true;
}

void MiddlewareFoldersStep(model::InstallView& form) {
    auto& files = form.Os().files;
    const std::string root = form.InstallRoot();
    MoveFolder(form, "c:\\CONNX32", root + "olvaxen\\CONNX32");

    if (!files.DirectoryExists(root + "OLVAXEN\\CONNX"))
        (void)files.CreateDirectory(root + "OLVAXEN\\CONNX");
    if (!files.DirectoryExists(root + "OLVAXEN\\CONNX"))
        form.Log("*** Não Criei " + root + "olvaxen\\CONNX");

    // Only an empty folder is removed; one holding files is kept aside.
    if (files.RemoveDirectory("c:\\connx"))
        form.Log("Removi antigo c:\\connx ");
    else
        MoveFolder(form, "c:\\connx", root + "olvaxen\\connxold");
}

void DictionaryGeneratorStep(model::InstallView& form) {
    const std::string root = form.InstallRoot();
    if (transfer::getFileFtp(form, kInstallers, root + kInstallFolder, kGeneratorPackage))
        form.Log("Download de cddgen.zip");
    else
        form.Log("*** FALHA NO DOWNLOAD \\olvaxen\\install\\cddgen.zip");
    // A missing package is reported by the extraction itself.
    transfer::Descompactar(form, root + kInstallFolder + kGeneratorPackage, root + kGeneratorFolder);
    const std::string tool = root + kGeneratorFolder + "\\connxcdd32.exe";
    if (!form.Os().files.FileExists(tool))
        form.Log("*** Não Criei " + tool);
}

} // namespace olv::install
