// The shortcuts the run leaves: the support shortcut (step 2) and the program shortcuts (step 15).
#include "install/shortcuts.h"

#include "install/packages.h"
#include "install/steps.h"
#include "tools/shortcut.h"
#include "transfer/transfer.h"

namespace olv::install {
namespace {

using model::InstallView;

struct ProgramShortcut {
    const char* gate; // the box that chooses it, by the caption beside it; nullptr: always
    const char* name;
    const char* target; // under the install root
    int folder;
};

constexpr ProgramShortcut kShortcuts[] = {
    {nullptr, "Enviar para Olvaxen", "olvaxen\\exe\\enviarolvaxen.exe", tools::kSendTo},
    {"Sistema Geral", "Olvaxen Geral", "olvaxen\\exe\\olvaxen.exe", tools::kDesktop},
    {"Financeiro", "Olvaxen Financeiro", "olvaxen\\exe\\finora.exe", tools::kDesktop},
    {"Frente de Caixa", "Frente de Caixa", "olvaxen\\exe\\balcora.exe", tools::kDesktop},
};

constexpr const char* kSupportName = "OLVAXEN Chamar Suporte";

} // namespace

void ProgramShortcuts(InstallView& form) {
    for (const ProgramShortcut& shortcut : kShortcuts) {
        if (!shortcut.gate || form.Option(shortcut.gate))
            tools::CriaShortCut(form, shortcut.name, form.InstallRoot() + shortcut.target, "", shortcut.folder);
    }
}

void SupportShortcutStep(InstallView& form) {
    const std::string root = form.InstallRoot();
    const std::string icon = root + "OLVAXEN\\imagens\\apoio.ico";
    // Fetched once; the transfer reports itself.
    if (!form.Os().files.FileExists(icon))
        (void)transfer::getFileFtp(form, kInstallers, root + "olvaxen\\imagens\\", "apoio.ico");

    tools::ShellLink link;
    link.description = kSupportName;
    link.target = form.Config().supportChatUrl;
    link.iconLocation = icon;
    link.iconIndex = 0;
    const auto place = tools::PlaceInSpecialFolder(form.Config(), tools::kDesktop, std::string(kSupportName) + ".lnk");
    // Only a shortcut that was written is announced.
    if (Status saved = tools::SaveShellLink(form, link, place); saved)
        form.Log("Criei icone Chamar suporte.");
    else
        tools::LogShortcutFailure(form, link, place, saved.message);
}

} // namespace olv::install
