#include "tools/shortcut.h"

namespace olv::tools {
namespace {

constexpr const char* kFolderNotFound = "O sistema não pode encontrar o caminho especificado.";

// "C:\olvaxen\exe\olvaxen.exe" -> "C:\olvaxen\exe\"; empty when there is no folder part.
std::string FolderPart(const std::string& path) {
    const auto cut = path.find_last_of('\\');
    return cut == std::string::npos ? "" : path.substr(0, cut + 1);
}

} // namespace

std::string SpecialFolderPath(const Settings& settings, int csidl) {
    const auto folder = settings.specialFolders.find(csidl);
    return folder == settings.specialFolders.end() ? "" : folder->second;
}

Status SaveShellLink(platform::Files& files, const ShellLink& link, const std::string& path) {
    std::string bytes;
    if (Status built = BuildShellLink(link, bytes); !built)
        return built;
    return files.WriteFile(path, bytes);
}

void CriaShortCut(app::FormModel& form, const std::string& aNome, const std::string& aFileName,
                  const std::string& aParametro, int aLocation) {
    const std::string folder = SpecialFolderPath(form.Config(), aLocation);
    const std::string file = folder + "\\" + aNome + ".LNK";
    const auto fail = [&](const std::string& message) {
        form.Log("*** Falha ao criar icone: " + aFileName + " " + aParametro + " " + folder + " " + file + " " +
                 message);
    };
    // Without its folder the link would land in the root of the current drive.
    if (folder.empty())
        return fail(kFolderNotFound);
    ShellLink link;
    link.arguments = aParametro;
    link.target = aFileName;
    link.workingFolder = FolderPart(aFileName);
    link.relativePath = RelativeLinkPath(folder, aFileName);
    // A link that could not be written is reported like one that could not be built: no
    // shortcut must go unnoticed.
    if (Status saved = SaveShellLink(form.Os().files, link, file); !saved)
        fail(saved.message);
}

} // namespace olv::tools
