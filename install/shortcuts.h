#pragma once
#include "model/install_view.h"

namespace olv::install {

// The Send To entry and the desktop shortcuts of the programs, each behind its check box.
void ProgramShortcuts(model::InstallView& form);

} // namespace olv::install
