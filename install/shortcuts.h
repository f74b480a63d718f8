#pragma once
#include "app/form_model.h"

namespace olv::install {

// The Send To entry and the desktop shortcuts of the programs, each behind its check box.
void ProgramShortcuts(app::FormModel& form);

} // namespace olv::install
