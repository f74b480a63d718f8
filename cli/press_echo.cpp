#include "cli/press_echo.h"

namespace olv::cli {

const std::vector<PressEcho::Field>& PressEcho::Fields() {
    static const std::vector<Field> fields = {
        {"Pasta Padrão exe", [](const app::TForm1& f) -> const std::string& { return f.Edit1.Text(); }},
        {"Nome do Servidor", [](const app::TForm1& f) -> const std::string& { return f.Edit5.Text(); }},
        {"CDD Novo", [](const app::TForm1& f) -> const std::string& { return f.Edit7.Text(); }},
        {"Situação da letra", [](const app::TForm1& f) -> const std::string& { return f.Label9.Caption(); }},
        {"Situação do servidor", [](const app::TForm1& f) -> const std::string& { return f.Label11.Caption(); }},
        {"Situação do CDD Novo", [](const app::TForm1& f) -> const std::string& { return f.Label16.Caption(); }},
    };
    return fields;
}

PressEcho::PressEcho(app::TForm1& form)
    : form_(form), before_(Values()), checkListShown_(form.CheckListBox1.Visible()) {}

std::vector<std::string> PressEcho::Values() const {
    std::vector<std::string> values;
    for (const Field& field : Fields())
        values.push_back(field.value(form_));
    return values;
}

void PressEcho::PrintChanges(std::ostream& out) {
    const std::vector<std::string> now = Values();
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] != before_[i])
            out << Fields()[i].caption << ": " << now[i] << '\n';
    }
    before_ = now;
    const auto& list = form_.CheckListBox1;
    if (list.Visible() && !checkListShown_) {
        for (size_t i = 0; i < list.items.size(); ++i)
            out << (i < list.checked.size() && list.checked[i] ? "[x] " : "[ ] ") << list.items[i] << '\n';
    }
    checkListShown_ = list.Visible();
    out << std::flush;
}

} // namespace olv::cli
