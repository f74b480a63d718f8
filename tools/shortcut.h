#pragma once
// Shortcuts to the ERP's programs in the user's special folders.
#include "app/form_model.h"
#include "tools/shell_link.h"

#include <string>

namespace olv::tools {

constexpr int kSendTo = 9;   // the user's Send To folder
constexpr int kDesktop = 16; // the user's desktop folder

// The Windows path of a special folder from the settings; empty when none is given.
std::string SpecialFolderPath(const Settings& settings, int csidl);

// Writes the link file to `path`, replacing a file of that name.
Status SaveShellLink(platform::Files& files, const ShellLink& link, const std::string& path);

// Makes the shortcut aNome in the special folder aLocation, starting aFileName with the
// arguments aParametro in the target's own folder. Failures become one log line.
void CriaShortCut(app::FormModel& form, const std::string& aNome, const std::string& aFileName,
                  const std::string& aParametro, int aLocation);

} // namespace olv::tools
