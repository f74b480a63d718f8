#pragma once
// The work of each step of the installation run. Each returns false when the run must abort.
#include "app/form_model.h"

#include <optional>
#include <string>

namespace olv::install {

void SupportShortcutStep(app::FormModel& form);          // 2
bool MiddlewareDownloadStep(app::FormModel& form);       // 3
bool MiddlewareSetupStep(app::FormModel& form);          // 4
void SetupFinishedStep(app::FormModel& form);            // 5 and 5a
void ReportPackageStep(app::FormModel& form);            // 6
void LibrariesStep(app::FormModel& form);                // 7
void ProgramPackageStep(app::FormModel& form, int step); // 8 to 16
void MiddlewareFoldersStep(app::FormModel& form);        // 17
void DictionaryGeneratorStep(app::FormModel& form);      // 18
void DataFolderStep(app::FormModel& form);               // 19
bool SettingsFilesStep(app::FormModel& form);            // 20
void DatabaseCheckStep(app::FormModel& form);            // 21
void ReportRuntimeStep(app::FormModel& form);            // 22
// Where a run's log went: saved as this Windows path (empty when it was not) and sent to the
// maker's server (nullopt when no upload was tried).
struct LogOutcome {
    std::string saved;
    std::optional<bool> uploaded;
};
// 23.
LogOutcome CompletionStep(app::FormModel& form, const std::string& elapsed);
// Saves the whole log as R + "olvaxen\tmp\f" + yy-mm-dd hhmmss + ".txt"; returns that path,
// empty when the file could not be written (a "*** " line then says why).
std::string SaveRunLog(app::FormModel& form);

} // namespace olv::install
