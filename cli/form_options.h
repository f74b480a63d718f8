#pragma once
// The command line's choices put into the window's model: the fields, the kind of
// installation and the boxes, and the buttons it names. Both front ends use it: the window
// shows the choices before the technician presses anything, the unattended mode presses.
#include "app/form.h"
#include "cli/options.h"

#include <string>
#include <utility>
#include <vector>

namespace olv::cli {

// Every check box under the name the command line gives it: its caption, or for the three
// shortcut boxes of the first tab the label beside it.
std::vector<std::pair<std::string, model::CheckBox*>> NamedBoxes(app::TForm1& form);

// The box or button a name of the command line stands for ("criar pastas", "estacao e
// config", "Sistema Geral"), found without regard to case or accents; null when none.
model::CheckBox* FindBox(app::TForm1& form, const std::string& name);
model::Button* FindButton(app::TForm1& form, const std::string& name);

// Whether every box and button named exists; the message of an unknown one lists the names
// that do.
bool CheckNames(const Options& options, app::TForm1& form, std::string& error);
// Fills the fields and sets the boxes, in the order of the help text. The names were checked.
void ApplyChoices(const Options& options, app::TForm1& form);

} // namespace olv::cli
