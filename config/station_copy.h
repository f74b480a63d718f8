#pragma once
// "Copiar estacao.ini": this computer's station file replaced by the server's copy.
#include "app/form_model.h"

namespace olv::config {

// Keeps the local estacao.ini as estacao<yymmddhhmmss>.ini and copies the server's in its
// place (when both exist), then points the file's server keys at the server letter. A key
// that cannot be written is shown in a message box; the keys written before it stay.
void CopyStationFile(app::FormModel& form);

} // namespace olv::config
