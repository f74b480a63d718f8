#include "install/folders.h"

namespace olv::install {
namespace {

constexpr const char* kRootFolders[] = {"OLVAXEN", "OLVAXEN\\install", "OLVAXEN\\exe", "OLVAXEN\\tmp"};

// Each parent comes before its children: folders are created one level at a time.
constexpr const char* kTree[] = {"log",
                                 "tmp",
                                 "bkp",
                                 "COPIAS",
                                 "textos",
                                 "Imagens",
                                 "BB",
                                 "BB\\Remessa",
                                 "BB\\Retorno",
                                 "Sicredi",
                                 "Sicredi\\Remessa",
                                 "Sicredi\\Retorno",
                                 "Sped",
                                 "Mobile",
                                 "NF-e",
                                 "NF-e\\Pdf",
                                 "NF-e\\txt",
                                 "NF-e\\tmp",
                                 "NF-e\\Xml",
                                 "NF-e\\Xml\\Recebidos",
                                 "RPT11",
                                 "RPT"};

constexpr const char* kLegacyFolders[] = {"dtf", "dtv", "bat"};

void CreateIfMissing(platform::Files& files, const std::string& folder) {
    // A failure shows later, where a step needs the folder.
    if (!files.DirectoryExists(folder))
        (void)files.CreateDirectory(folder);
}

} // namespace

void CreateRootFolders(model::InstallView& form) {
    const std::string root = form.InstallRoot();
    for (const char* folder : kRootFolders)
        CreateIfMissing(form.Os().files, root + folder);
}

void CreateFolderTree(model::InstallView& form) {
    auto& files = form.Os().files;
    const std::string root = form.InstallRoot();
    for (const char* folder : kTree)
        CreateIfMissing(files, root + "OLVAXEN\\" + folder);
    for (const char* legacy : kLegacyFolders) {
        const std::string source = std::string("c:\\") + legacy;
        // A rename: it fails when the target exists or lies on another drive, and the
        // folder then stays where it was.
        if (files.DirectoryExists(source))
            (void)files.Move(source, root + "olvaxen\\" + legacy);
    }
    form.Log("Pastas criadas.");
}

} // namespace olv::install
