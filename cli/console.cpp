#include "cli/console.h"

#include "app/keyword_painter.h"
#include "cli/press_echo.h"
#include "platform/terminal.h"
#include "text/encoding.h"
#include "text/names.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace olv::cli {
namespace {

// Prints every line as it is appended, with its keywords coloured on a terminal.
class LinePrinter : public app::RunLogObserver {
public:
    explicit LinePrinter(std::vector<std::string> keywords) : painter_(std::move(keywords)) {}

    void LineAppended(const app::LogLine& line) override {
        if (!colour_) {
            std::cout << line.text << '\n' << std::flush;
            return;
        }
        app::RunLog single;
        single.Add(line.text);
        painter_.PaintAll(single);
        std::cout << Coloured(single.Lines().empty() ? line : single.Lines().front()) << '\n' << std::flush;
    }
    void LinesPainted(size_t, size_t) override {}

private:
    static std::string Coloured(const app::LogLine& line) {
        const std::u32string chars = text::DecodeUtf8(line.text);
        std::vector<const app::KeywordSpan*> at(chars.size(), nullptr);
        for (const auto& span : line.spans)
            for (size_t i = span.start; i < span.start + span.length && i < chars.size(); ++i)
                at[i] = &span;
        std::string out = "\033[34m";
        const app::KeywordSpan* current = nullptr;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (at[i] != current) {
                current = at[i];
                out += current ? (current->color == app::kKeywordGreen ? "\033[1;32m" : "\033[1;31m") : "\033[0;34m";
            }
            text::AppendUtf8(out, chars[i]);
        }
        return out + "\033[0m";
    }

    app::KeywordPainter painter_;
    bool colour_ = platform::StandardOutputIsTerminal();
};

// Shows the download and extraction gauges on a terminal's standard error.
class ProgressPrinter : public app::ControlObserver {
public:
    explicit ProgressPrinter(app::FormModel& form) : form_(form) {}
    void ControlChanged(const app::Control& control) override {
        if (!terminal_)
            return;
        if (&control != &form_.Gauge1 && &control != &form_.Gauge3 && &control != &form_.Label23)
            return;
        std::fprintf(stderr, "\r\033[KDownLoad %3d%%  Descompactação %3d%%  %s", form_.Gauge1.PercentDone(),
                     form_.Gauge3.PercentDone(), form_.Label23.Caption().c_str());
        std::fflush(stderr);
    }

private:
    app::FormModel& form_;
    bool terminal_ = platform::StandardErrorIsTerminal();
};

app::CheckBox* FindBox(app::TForm1& form, const std::string& caption) {
    if (text::SameName(caption, "Sistema Geral"))
        return &form.CheckBox22;
    if (text::SameName(caption, "Financeiro"))
        return &form.CheckBox24;
    if (text::SameName(caption, "Frente de Caixa"))
        return &form.CheckBox25;
    for (app::Control* control : form.AllControls()) {
        auto* box = dynamic_cast<app::CheckBox*>(control);
        if (box && !box->Caption().empty() && text::SameName(box->Caption(), caption))
            return box;
    }
    return nullptr;
}

app::Button* FindButton(app::TForm1& form, const std::string& caption) {
    for (app::Control* control : form.AllControls()) {
        auto* button = dynamic_cast<app::Button*>(control);
        if (button && text::SameName(button->Caption(), caption))
            return button;
    }
    return nullptr;
}

bool ApplyOptions(const Options& o, app::TForm1& form, std::string& error) {
    if (o.root)
        form.Edit1.SetText(*o.root);
    if (o.letter)
        form.Edit4.SetText(*o.letter);
    if (o.server)
        form.Edit5.SetText(*o.server);
    if (o.reinstall)
        form.RadioGroup1.SetItemIndex(1);
    if (o.station)
        form.RadioGroup2.SetItemIndex(1);
    for (const auto& [caption, checked] : o.boxes) {
        app::CheckBox* box = FindBox(form, caption);
        if (!box) {
            error = "caixa desconhecida: \"" + caption + "\"";
            return false;
        }
        box->SetChecked(checked);
    }
    for (const auto& caption : o.presses) {
        if (!FindButton(form, caption)) {
            error = "botão desconhecido: \"" + caption + "\"";
            return false;
        }
    }
    return true;
}

} // namespace

void ConsoleHost::Pause(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ConsoleHost::ShowMessage(const std::string& text) {
    if (form_)
        form_->Log(text);
}

bool ConsoleHost::Confirm(const std::string& text) {
    ShowMessage(text + " (sim)");
    return true;
}

int RunUnattended(const Options& options, app::TForm1& form, ConsoleHost& host) {
    host.Attach(&form);
    LinePrinter printer(form.ListBox1.items);
    form.RichEdit1.log.AddObserver(&printer);
    ProgressPrinter progress(form);
    form.SetObserver(&progress);

    form.FormCreate();
    form.FormShow();
    std::string error;
    if (!ApplyOptions(options, form, error)) {
        std::cerr << "instalador: " << error << "\n";
        return kUsage;
    }
    const std::vector<std::string> presses =
        options.presses.empty() ? std::vector<std::string>{"Instalar"} : options.presses;
    int status = kCompleted;
    PressEcho echo(form);
    for (const auto& caption : presses) {
        if (host.closeRequested)
            break;
        FindButton(form, caption)->Click();
        echo.PrintChanges(std::cout);
        if (text::SameName(caption, "Instalar") && form.LastRunOutcome() == app::LastRun::Aborted)
            status = kAborted;
    }
    form.FormClose();
    if (platform::StandardErrorIsTerminal())
        std::fputs("\n", stderr);
    form.SetObserver(nullptr);
    form.RichEdit1.log.RemoveObserver(&printer);
    return status;
}

} // namespace olv::cli
