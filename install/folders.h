#pragma once
#include "app/form_model.h"

namespace olv::install {

// The four folders every run needs: OLVAXEN, its install, exe and tmp.
void CreateRootFolders(app::FormModel& form);
// The whole folder tree, the moves of the older layout's folders and "Pastas criadas.".
void CreateFolderTree(app::FormModel& form);

} // namespace olv::install
