// The shortcuts the run leaves: the support shortcut (step 2) and the program shortcuts (step 15).
#include "install/shortcuts.h"

#include "install/packages.h"
#include "install/steps.h"
#include "tools/shortcut.h"
#include "transfer/transfer.h"

namespace olv::install {
namespace {

using app::FormModel;

struct ProgramShortcut {
    app::CheckBox FormModel::*gate; // nullptr: always
    const char* name;
    const char* target; // under the install root
    int folder;
};

constexpr ProgramShortcut kShortcuts[] = {
    {nullptr, "Enviar para Olvaxen", "olvaxen\\exe\\enviarolvaxen.exe", tools::kSendTo},
    {&FormModel::CheckBox22, "Olvaxen Geral", "olvaxen\\exe\\olvaxen.exe", tools::kDesktop},
    {&FormModel::CheckBox24, "Olvaxen Financeiro", "olvaxen\\exe\\finora.exe", tools::kDesktop},
    {&FormModel::CheckBox25, "Frente de Caixa", "olvaxen\\exe\\balcora.exe", tools::kDesktop},
};

constexpr const char* kSupportName = "OLVAXEN Chamar Suporte";

} // namespace

void ProgramShortcuts(FormModel& form) {
    for (const ProgramShortcut& shortcut : kShortcuts) {
        if (!shortcut.gate || (form.*shortcut.gate).Checked())
            tools::CriaShortCut(form, shortcut.name, form.Edit1.Text() + shortcut.target, "", shortcut.folder);
    }
}

void SupportShortcutStep(FormModel& form) {
    const std::string root = form.Edit1.Text();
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
    if (Status saved = tools::SaveShellLink(form.Os().files, link, place); saved)
        form.Log("Criei icone Chamar suporte.");
    else
        tools::LogShortcutFailure(form, link, place, saved.message);
}

} // namespace olv::install
