#include "config/settings_files.h"
#include "install/steps.h"

namespace olv::install {

// A settings file that cannot be written ends the run here, with the error on screen.
bool SettingsFilesStep(app::FormModel& form) {
    const Status written = config::Cria_Est_Conf(form, form.Edit1.Text(), form.Edit4.Text(), form.Edit5.Text());
    if (!written)
        form.Host().ShowMessage(written.message);
    return written.ok;
}

} // namespace olv::install
