// Step 19 of the run: on a server's first installation, the data folder is copied aside and,
// when it holds no company table, the demonstration data set is put in place.
#include "install/folder_copy.h"
#include "install/packages.h"
#include "install/steps.h"
#include "model/time_text.h"
#include "transfer/transfer.h"

namespace olv::install {
namespace {

constexpr const char* kDemonstrationSet = "DAT_BASE.zip";

// Copies R + "olvaxen\dat" to R + "olvaxen\dat-" + yymmddhhmmss. The lines show the letters
// "aammddhhmmss", not the time stamp; a copy that stops half-way says what it left.
bool CopyDataFolder(model::InstallView& form, const std::string& root) {
    const std::string shown = root + "olvaxen\\dat-aammddhhmmss";
    const std::string copy = root + "olvaxen\\dat-" + model::CompactStamp(form.Os().clock.Now());
    const FolderCopy result = CopyFolder(form.Os().files, root + "olvaxen\\dat", copy);
    if (result.status) {
        form.Log("Copiei " + shown);
        return true;
    }
    form.Log("*** Não copiei " + shown);
    form.Log("*** " + copy + " ficou com " + std::to_string(result.copied) + " de " + std::to_string(result.total) +
             " arquivos; falhou em " + result.failedPath + ": " + result.status.message + " A pasta " + root +
             "OLVAXEN\\dat não foi alterada.");
    return false;
}

void FetchDemonstrationSet(model::InstallView& form, const std::string& root) {
    if (form.Os().files.FileExists(root + kInstallFolder + kDemonstrationSet))
        return; // a set left by an earlier run is used as it is
    if (transfer::getFileFtp(form, kFiles, root + kInstallFolder, kDemonstrationSet))
        form.Log("Não existia DAT então baixei DAT_BASE.ZIP");
    else
        form.Log("*** FALHA NO DOWNLOAD \\olvaxen\\install\\DAT_BASE.zip");
}

} // namespace

void DataFolderStep(model::InstallView& form) {
    auto& files = form.Os().files;
    const std::string root = form.InstallRoot();
    const std::string companyTable = root + "OLVAXEN\\dat\\fatcdemp.dat";
    const bool copied = !files.DirectoryExists(root + "OLVAXEN\\dat") || CopyDataFolder(form, root);
    FetchDemonstrationSet(form, root);
    if (files.FileExists(companyTable))
        form.Log("-Já existe " + companyTable);
    else if (!copied)
        // What the folder holds has no complete copy: the set is not extracted over it.
        form.Log("*** Não descompactei " + root + kInstallFolder + kDemonstrationSet + " em " + root +
                 "olvaxen\\dat\\ porque a cópia da pasta falhou.");
    else
        transfer::Descompactar(form, root + kInstallFolder + kDemonstrationSet, root + "olvaxen\\dat\\");
    if (!files.DirectoryExists(root + "OLVAXEN\\dat"))
        form.Log("*** Não Criei pasta " + root + "olvaxen\\dat");
    if (!files.FileExists(companyTable))
        form.Log("*** Não Criei " + root + "olvaxen\\dat\\fatcdemp.dat");
}

} // namespace olv::install
