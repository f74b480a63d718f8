#include "install/folders.h"

#include <algorithm>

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

// Before the tree: a failure here shows where the tree is made.
void CreateIfMissing(platform::Files& files, const std::string& folder) {
    if (!files.DirectoryExists(folder))
        (void)files.CreateDirectory(folder);
}

Status Created(platform::Files& files, const std::string& folder) {
    return files.DirectoryExists(folder) ? Status::Ok() : files.CreateDirectory(folder);
}

bool Within(const std::string& folder, const std::string& parent) {
    return folder.size() > parent.size() && folder.compare(0, parent.size(), parent) == 0 &&
           folder[parent.size()] == '\\';
}

// Creates the base and the tree under it; each folder that cannot be created is one line, and
// the folders under it, which cannot exist either, are not named again. False when any failed.
bool CreateTree(model::InstallView& form, const std::string& base) {
    auto& files = form.Os().files;
    if (const Status made = Created(files, base); !made) {
        form.Log("*** Não Criei pasta " + base + ": " + made.message);
        return false;
    }
    std::vector<std::string> failed;
    for (const char* folder : kTree) {
        const bool underFailed =
            std::any_of(failed.begin(), failed.end(), [&](const std::string& f) { return Within(folder, f); });
        if (underFailed)
            continue;
        if (const Status made = Created(files, base + "\\" + folder); !made) {
            form.Log("*** Não Criei pasta " + base + "\\" + folder + ": " + made.message);
            failed.emplace_back(folder);
        }
    }
    return failed.empty();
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
    const bool created = CreateTree(form, root + "OLVAXEN");
    for (const char* legacy : kLegacyFolders) {
        const std::string source = std::string("c:\\") + legacy;
        // A rename: it fails when the target exists or lies on another drive, and the
        // folder then stays where it was.
        if (files.DirectoryExists(source))
            (void)files.Move(source, root + "olvaxen\\" + legacy);
    }
    // Only when every folder is there: a failure is never reported as a success.
    if (created)
        form.Log("Pastas criadas.");
}

} // namespace olv::install
