#pragma once
// Shortcuts to the ERP's programs in the user's special folders.
#include "model/run_context.h"
#include "tools/shell_link.h"

#include <string>

namespace olv::tools {

constexpr int kSendTo = 9;   // the user's Send To folder
constexpr int kDesktop = 16; // the user's desktop folder

// Where a link file goes: a special folder from the settings (empty when none is given)
// and the file's path in it.
struct LinkPlace {
    std::string folder;
    std::string file;
};
LinkPlace PlaceInSpecialFolder(const Settings& settings, int csidl, const std::string& fileName);

// Writes the link file, replacing a file of that name. Without a folder the link would
// land in the root of the current drive, so it is not written.
Status SaveShellLink(model::RunContext& run, const ShellLink& link, const LinkPlace& place);

// The line that reports a shortcut that could not be made.
void LogShortcutFailure(model::RunContext& run, const ShellLink& link, const LinkPlace& place,
                        const std::string& message);

// Makes the shortcut aNome in the special folder aLocation, starting aFileName with the
// arguments aParametro in the target's own folder. Failures become one log line.
void CriaShortCut(model::RunContext& run, const std::string& aNome, const std::string& aFileName,
                  const std::string& aParametro, int aLocation);

} // namespace olv::tools
