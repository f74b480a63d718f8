#include "cli/form_options.h"

#include "text/names.h"

#include <utility>
#include <vector>

namespace olv::cli {
namespace {

std::vector<model::Button*> Buttons(app::TForm1& form) {
    std::vector<model::Button*> buttons;
    for (model::Control* control : form.AllControls()) {
        if (auto* button = dynamic_cast<model::Button*>(control))
            buttons.push_back(button);
    }
    return buttons;
}

std::string Quoted(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names)
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    return list;
}

std::string BoxNames(app::TForm1& form) {
    std::vector<std::string> names;
    for (const auto& [name, box] : NamedBoxes(form))
        names.push_back(name);
    return Quoted(names);
}

std::string ButtonNames(app::TForm1& form) {
    std::vector<std::string> names;
    for (model::Button* button : Buttons(form))
        names.push_back(button->Caption());
    return Quoted(names);
}

} // namespace

std::vector<std::pair<std::string, model::CheckBox*>> NamedBoxes(app::TForm1& form) {
    return form.NamedOptions();
}

model::CheckBox* FindBox(app::TForm1& form, const std::string& name) {
    for (const auto& [caption, box] : NamedBoxes(form)) {
        if (text::SameWords(caption, name))
            return box;
    }
    return nullptr;
}

model::Button* FindButton(app::TForm1& form, const std::string& name) {
    for (model::Button* button : Buttons(form)) {
        if (text::SameWords(button->Caption(), name))
            return button;
    }
    return nullptr;
}

bool CheckNames(const Options& options, app::TForm1& form, std::string& error) {
    for (const auto& [name, checked] : options.boxes) {
        if (!FindBox(form, name)) {
            error = "caixa desconhecida: \"" + name + "\"\nCaixas: " + BoxNames(form);
            return false;
        }
    }
    for (const auto& name : options.presses) {
        if (!FindButton(form, name)) {
            error = "botão desconhecido: \"" + name + "\"\nBotões: " + ButtonNames(form);
            return false;
        }
    }
    return true;
}

void ApplyChoices(const Options& o, app::TForm1& form) {
    if (o.root)
        form.Edit1.SetText(*o.root);
    if (o.letter)
        form.Edit4.SetText(*o.letter);
    if (o.server)
        form.Edit5.SetText(*o.server);
    if (o.reinstall)
        form.RadioGroup1.SetItemIndex(1);
    if (o.station) {
        form.RadioGroup2.SetItemIndex(1);
        form.FillFromSiteFile(o.letter.has_value(), o.server.has_value());
    }
    for (const auto& [name, checked] : o.boxes)
        FindBox(form, name)->SetChecked(checked);
}

} // namespace olv::cli
