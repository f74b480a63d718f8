// The window's model as the installation run sees it.
#include "model/form_model.h"

#include <stdexcept>

namespace olv::model {
namespace {

// The start of a run shows the data-dictionary fields as read before it.
constexpr Rgb kLightGrey = 0xD8D8D8;

[[noreturn]] void Unknown(std::string_view what, std::string_view caption) {
    throw std::logic_error("the window has no " + std::string(what) + " \"" + std::string(caption) + "\"");
}

} // namespace

std::vector<std::pair<std::string, CheckBox*>> FormModel::NamedOptions() {
    std::vector<std::pair<std::string, CheckBox*>> boxes = {
        {Label25.Caption(), &CheckBox22}, {Label26.Caption(), &CheckBox24}, {Label27.Caption(), &CheckBox25}};
    for (Control* control : controls_) {
        if (auto* box = dynamic_cast<CheckBox*>(control); box && !box->Caption().empty())
            boxes.emplace_back(box->Caption(), box);
    }
    return boxes;
}

bool FormModel::Option(std::string_view caption) const {
    // Reading a box changes nothing; the list is shared with those that set boxes.
    for (const auto& [name, box] : const_cast<FormModel*>(this)->NamedOptions()) {
        if (name == caption)
            return box->Checked();
    }
    Unknown("option", caption);
}

bool FormModel::Chosen(std::string_view caption) const {
    for (const RadioGroup* group : {&RadioGroup1, &RadioGroup2}) {
        const auto& items = group->Items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == caption)
                return group->ItemIndex() == static_cast<int>(i);
        }
    }
    Unknown("choice", caption);
}

void FormModel::Press(std::string_view caption) {
    for (Control* control : controls_) {
        if (auto* button = dynamic_cast<Button*>(control); button && button->Caption() == caption) {
            button->Click();
            return;
        }
    }
    Unknown("button", caption);
}

void FormModel::DimDictionaryFields() {
    Edit6.SetBackground(kLightGrey);
    Edit8.SetBackground(kLightGrey);
}

} // namespace olv::model
