#include "install/packages.h"

#include "transfer/transfer.h"

namespace olv::install {
namespace {

constexpr const char* kExe = "olvaxen\\exe\\";
constexpr const char* kOlvaxen = "olvaxen\\";

// clang-format off
constexpr Package kPackages[] = {
    {6, "rel11_total.zip", kReports, "Download rel11_total.zip Concluído", "*** Download rel11_total.zip  Não Concluído",
     kInstallFolder, "olvaxen\\rpt11\\", Expect::Nothing, nullptr},
    {7, "libs.zip", kInstallers, "Download libs.zip Concluído", "*** Download libs.zip  Não Concluído",
     kInstallFolder, kExe, Expect::Nothing, nullptr, nullptr,
     "*** Download olvaxen\\install\\libs.zip  Não encontrado"},
    {8, "olvaxen.zip", kPrograms, "olvaxen.zip Concluído", "*** olvaxen.zip Não Concluído",
     kInstallFolder, kExe, Expect::File, "olvaxen\\exe\\olvaxen.exe", "olvaxen\\olvaxen.exe"},
    {9, "finora.zip", kPrograms, "finora.zip Concluído", "*** finora.zip Não Concluído",
     kInstallFolder, kExe, Expect::File, "olvaxen\\exe\\finora.exe", "olvaxen\\finora.exe"},
    {10, "Balcora.zip", kPrograms, "Balcora.zip Concluído", "*** Balcora.zip Não Concluído",
     kInstallFolder, kExe, Expect::File, "olvaxen\\exe\\Balcora.exe", "olvaxen\\Balcora.exe"},
    {11, "vistrel.zip", kPrograms, "vistrel.zip Concluído", "*** vistrel.zip Não Concluído",
     kInstallFolder, kExe, Expect::File, "olvaxen\\exe\\vistrel.exe"},
    {12, "olvutil.zip", kPrograms, "olvutil.zip Concluído", "*** olvutil.zip Não Concluído",
     kInstallFolder, kExe, Expect::File, "olvaxen\\exe\\olvutil.exe"},
    {12, "cnxcfg.zip", kPrograms, "cnxcfg.zip Concluído", "*** cnxcfg.zip Não Concluído",
     kInstallFolder, kExe, Expect::File, "olvaxen\\exe\\cnxcfg.exe"},
    {12, "KorvBde.zip", kPrograms, "KorvBde.zip Concluído", "*** KorvBde.zip Não Concluído",
     kInstallFolder, kOlvaxen, Expect::File, "olvaxen\\KorvBde.exe"},
    {13, "enviarolvaxen.zip", kPrograms, "enviarolvaxen.zip Concluído", "*** enviarolvaxen.zip Não Concluído",
     kInstallFolder, kExe, Expect::File, "olvaxen\\exe\\enviarolvaxen.exe"},
    {14, "Figuras.zip", kFiles, "Figuras.zip Concluído", "*** Não Concluído",
     kInstallFolder, "olvaxen\\Imagens\\", Expect::Folder, "olvaxen\\Imagens"},
    {15, "dtfpack.zip", kUtilities, "dtfpack.zip Concluído", "*** dtfpack.zip Não Concluído",
     kInstallFolder, kOlvaxen, Expect::Folder, "olvaxen\\dtf"},
    {16, "Esquemas.zip", kSchemas, "Concluído Schemas Completo (NFe,CTe,MDf,Nfse ...",
     "*** Schemas Completo Não Concluído", kOlvaxen, "olvaxen\\Schemas", Expect::Folder, "olvaxen\\Schemas",
     nullptr, nullptr, "OLVAXEN\\Schemas"},
};
// clang-format on

void Verify(model::InstallView& form, Expect expect, const std::string& path) {
    auto& files = form.Os().files;
    if (expect == Expect::File && !files.FileExists(path))
        form.Log("*** Não Copiei " + path);
    else if (expect == Expect::Folder && !files.DirectoryExists(path))
        form.Log("*** Não Criei " + path);
}

} // namespace

std::span<const Package> PackageTable() {
    return kPackages;
}

void FetchAndExtract(model::InstallView& form, const Package& package) {
    auto& files = form.Os().files;
    const std::string root = form.InstallRoot();
    // A failure shows in the fetch that needs the folder.
    if (package.createFirst && !files.DirectoryExists(root + package.createFirst))
        (void)files.CreateDirectory(root + package.createFirst);

    const std::string folder = root + package.fetchFolder;
    const bool fetched = transfer::getFileFtp(form, package.ftpFolder, folder, package.file);
    form.Log(fetched ? package.fetchedLine : package.failedLine);
    // A stop asked for during the download ends the step here, before an older package is
    // extracted over the installation.
    if (form.Abandoning())
        return;

    // A package left by an earlier run is extracted all the same.
    const std::string zip = folder + package.file;
    const bool present = files.FileExists(zip);
    if (present)
        transfer::Descompactar(form, zip, root + package.destination);
    else if (package.missingLine)
        form.Log(package.missingLine);
    if (package.verified)
        Verify(form, package.expect, root + package.verified);
    if (!package.secondVerified)
        return;
    if (present)
        transfer::Descompactar(form, zip, root + kOlvaxen);
    Verify(form, package.expect, root + package.secondVerified);
}

void PackagesOfStep(model::InstallView& form, int step) {
    for (const Package& package : kPackages) {
        if (package.step == step)
            FetchAndExtract(form, package);
    }
}

} // namespace olv::install
