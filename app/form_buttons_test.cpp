// No dead control: every button of both tabs does something a technician can see.
#include "app/form.h"

#include "tests/support/recording_tools.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::app {
namespace {

using namespace olv::model;

// What a press left behind: log lines, message boxes, a started program, a request to close
// the window, the check list shown, or the site fields and status texts that discovery fills.
struct Trace {
    size_t lines = 0;
    size_t boxes = 0;
    bool closing = false;
    bool checkList = false;
    std::vector<std::string> fields;
    bool operator==(const Trace&) const = default;
};

Trace TraceOf(const test::FormSandbox& sandbox) {
    const TForm1& form = *sandbox.form;
    return {form.RichEdit1.log.Size(),
            sandbox.host.messages.size() + sandbox.host.questions.size(),
            sandbox.host.closeRequested,
            form.CheckListBox1.Visible(),
            {form.Edit1.Text(), form.Edit5.Text(), form.Edit7.Text(), form.Label9.Caption(), form.Label11.Caption(),
             form.Label16.Caption()}};
}

std::vector<const Button*> EveryButton(const TForm1& form) {
    std::vector<const Button*> buttons;
    for (const Control* control : form.AllControls()) {
        if (const auto* button = dynamic_cast<const Button*>(control))
            buttons.push_back(button);
    }
    return buttons;
}

TEST(EveryButton, DoesSomethingWhenPressed) {
    const test::FormSandbox probe;
    const auto buttons = EveryButton(*probe.form);
    ASSERT_EQ(24u, buttons.size());
    for (const Button* listed : buttons) {
        test::FormSandbox sandbox;
        test::RecordingTools tools(sandbox.drives, {"explorer.exe", "notepad.exe", "regedit.exe", "odbcad32.exe",
                                                    "odbcconf.exe", "regsvr32.exe", "useraccountcontrolsettings.exe"});
        sandbox.Rebuild();
        // "Permissões" tests the server letter's ERP folder only when there is one.
        std::filesystem::create_directories(sandbox.drives.Host("S:\\olvaxen"));
        const auto* button = dynamic_cast<const Button*>(sandbox.form->FindControl(listed->Name()));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->onClick) << button->Name() << " \"" << button->Caption() << "\" has no handler";
        // "Parar de esperar" shows only while the run waits for a setup program; the run's
        // tests press it there.
        if (!button->Visible())
            continue;
        const Trace before = TraceOf(sandbox);
        button->Click();
        const bool seen = TraceOf(sandbox) != before || !tools.Starts(1).empty();
        EXPECT_TRUE(seen) << button->Name() << " \"" << button->Caption() << "\" did nothing visible";
    }
}

} // namespace
} // namespace olv::app
