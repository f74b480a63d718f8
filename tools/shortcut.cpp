#include "tools/shortcut.h"

#include "text/messages.h"
#include "text/paths.h"

namespace olv::tools {

LinkPlace PlaceInSpecialFolder(const Settings& settings, int csidl, const std::string& fileName) {
    const auto folder = settings.specialFolders.find(csidl);
    LinkPlace place;
    place.folder = folder == settings.specialFolders.end() ? "" : folder->second;
    place.file = place.folder + "\\" + fileName;
    return place;
}

Status SaveShellLink(model::RunContext& run, const ShellLink& link, const LinkPlace& place) {
    if (place.folder.empty())
        return Status::Error(ErrorKind::NotFound, text::kPathNotFound);
    std::string bytes;
    if (Status built = BuildShellLink(link, bytes); !built)
        return built;
    return run.BesideEvents([&] { return run.Os().files.WriteFile(place.file, bytes); });
}

void LogShortcutFailure(model::RunContext& run, const ShellLink& link, const LinkPlace& place,
                        const std::string& message) {
    run.Log("*** Falha ao criar icone: " + link.target + " " + link.arguments + " " + place.folder + " " + place.file +
            " " + message);
}

void CriaShortCut(model::RunContext& run, const std::string& aNome, const std::string& aFileName,
                  const std::string& aParametro, int aLocation) {
    const LinkPlace place = PlaceInSpecialFolder(run.Config(), aLocation, aNome + ".LNK");
    ShellLink link;
    link.arguments = aParametro;
    link.target = aFileName;
    link.workingFolder = text::FolderPath(aFileName);
    link.relativePath = RelativeLinkPath(place.folder, aFileName);
    // A link that could not be written is reported like one that could not be built: no
    // shortcut must go unnoticed.
    if (Status saved = SaveShellLink(run, link, place); !saved)
        LogShortcutFailure(run, link, place, saved.message);
}

} // namespace olv::tools
