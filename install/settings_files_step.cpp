#include "config/settings_files.h"
#include "install/steps.h"

namespace olv::install {

// A settings file that cannot be written ends the run here, with the error on screen.
bool SettingsFilesStep(model::InstallView& form) {
    const Status written = config::Cria_Est_Conf(form, form.InstallRoot(), form.ServerLetter(), form.ServerName());
    if (!written)
        form.Host().ShowMessage(written.message);
    return written.ok;
}

} // namespace olv::install
