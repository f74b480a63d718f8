#pragma once
#include "model/install_view.h"

namespace olv::install {

// The four folders every run needs: OLVAXEN, its install, exe and tmp.
void CreateRootFolders(model::InstallView& form);
// The whole folder tree, the moves of the older layout's folders and "Pastas criadas.".
void CreateFolderTree(model::InstallView& form);

} // namespace olv::install
