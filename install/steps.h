#pragma once
// The work of each step of the installation run. Each returns false when the run must abort.
#include "model/install_view.h"

#include <optional>
#include <string>

namespace olv::install {

void SupportShortcutStep(model::InstallView& form);          // 2
bool MiddlewareDownloadStep(model::InstallView& form);       // 3
bool MiddlewareSetupStep(model::InstallView& form);          // 4
void SetupFinishedStep(model::InstallView& form);            // 5 and 5a
void ReportPackageStep(model::InstallView& form);            // 6
void LibrariesStep(model::InstallView& form);                // 7
void ProgramPackageStep(model::InstallView& form, int step); // 8 to 16
void MiddlewareFoldersStep(model::InstallView& form);        // 17
void DictionaryGeneratorStep(model::InstallView& form);      // 18
void DataFolderStep(model::InstallView& form);               // 19
bool SettingsFilesStep(model::InstallView& form);            // 20
void DatabaseCheckStep(model::InstallView& form);            // 21
void ReportRuntimeStep(model::InstallView& form);            // 22
// Where a run's log went: saved as this Windows path (empty when it was not) and sent to the
// maker's server (nullopt when no upload was tried).
struct LogOutcome {
    std::string saved;
    std::optional<bool> uploaded;
};
// 23.
LogOutcome CompletionStep(model::InstallView& form, const std::string& elapsed);
// Saves the whole log as R + "olvaxen\tmp\f" + yy-mm-dd hhmmss + ".txt"; returns that path,
// empty when the file could not be written (a "*** " line then says why).
std::string SaveRunLog(model::InstallView& form);

} // namespace olv::install
