// Steps whose work is still to be written; each keeps its place and gate in the run.
#include "install/steps.h"

namespace olv::install {

void SupportShortcutStep(app::FormModel&) {}
bool MiddlewareDownloadStep(app::FormModel&) {
    return true;
}
bool MiddlewareSetupStep(app::FormModel&) {
    return true;
}
void ReportPackageStep(app::FormModel&) {}
void LibrariesStep(app::FormModel&) {}
void ProgramPackageStep(app::FormModel&, int) {}
void MiddlewareFoldersStep(app::FormModel&) {}
void DictionaryGeneratorStep(app::FormModel&) {}
void DataFolderStep(app::FormModel&) {}
void DatabaseCheckStep(app::FormModel&) {}
void ReportRuntimeStep(app::FormModel&) {}

} // namespace olv::install
