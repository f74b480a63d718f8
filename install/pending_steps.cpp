// Steps whose work is still to be written; each keeps its place and gate in the run.
#include "install/steps.h"

namespace olv::install {

void DataFolderStep(app::FormModel&) {}
void DatabaseCheckStep(app::FormModel&) {}
void ReportRuntimeStep(app::FormModel&) {}

} // namespace olv::install
