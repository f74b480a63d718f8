#pragma once
// What a pressed button changed that the window shows beside its log: the site fields, the
// discovery's status texts and the check list. The unattended mode has only its printed
// lines, so these are printed after each press.
#include "app/form.h"

#include <ostream>
#include <string>
#include <vector>

namespace olv::cli {

class PressEcho {
public:
    explicit PressEcho(app::TForm1& form);
    // Prints "<field>: <value>" for each field the press changed and the check list's rows
    // when the press showed it; then remembers the fields as they are now.
    void PrintChanges(std::ostream& out);

private:
    struct Field {
        std::string caption;
        const std::string& (*value)(const app::TForm1&);
    };
    static const std::vector<Field>& Fields();
    std::vector<std::string> Values() const;

    app::TForm1& form_;
    std::vector<std::string> before_;
    bool checkListShown_;
};

} // namespace olv::cli
