#include "cli/console_output.h"

#include "model/keyword_painter.h"
#include "platform/terminal.h"
#include "text/encoding.h"

#include <algorithm>
#include <vector>

namespace olv::cli {
namespace {

const char* const kReset = "\033[0m";
const char* const kRed = "\033[1;31m";
const char* const kGreen = "\033[1;32m";

size_t Characters(const std::string& utf8) {
    return text::DecodeUtf8(utf8).size();
}

// A transfer, an extraction or a wait in progress: not at rest at either end.
bool Moving(const model::Gauge& gauge) {
    return gauge.Indeterminate() || (gauge.Progress() > 0 && gauge.Progress() < gauge.MaxValue());
}

} // namespace

ConsoleLook ConsoleLook::OfStreams() {
    const bool capable = platform::TerminalIsCapable();
    ConsoleLook look;
    look.colours = platform::StandardOutputIsTerminal() && capable && !platform::ColoursRefused();
    look.progress = platform::StandardErrorIsTerminal();
    look.redraw = look.progress && capable;
    return look;
}

ConsoleOutput::ConsoleOutput(model::FormModel& form, ConsoleLook look, std::FILE* out, std::FILE* err)
    : form_(form), look_(look), out_(out), err_(err), painter_(form.ListBox1.items) {}

std::string ConsoleOutput::Coloured(const model::LogLine& line) {
    const std::u32string chars = text::DecodeUtf8(line.text);
    // The painter gives the spans keyword by keyword; the line needs them from left to right.
    std::vector<model::KeywordSpan> spans = line.spans;
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    std::string out;
    size_t at = 0;
    for (const auto& span : spans) {
        if (span.start < at || span.start >= chars.size())
            continue; // overlaps a span already coloured
        out += text::EncodeUtf8(chars.substr(at, span.start - at));
        out += span.color == model::kKeywordGreen ? kGreen : kRed;
        out += text::EncodeUtf8(chars.substr(span.start, span.length));
        out += kReset;
        at = std::min(chars.size(), span.start + span.length);
    }
    return out + text::EncodeUtf8(chars.substr(at));
}

void ConsoleOutput::LineAppended(const model::LogLine& line) {
    ClearProgress();
    if (look_.colours) {
        model::RunLog single;
        single.Add(line.text);
        painter_.PaintAll(single);
        std::fputs(Coloured(single.Lines().front()).c_str(), out_);
    } else {
        std::fputs(line.text.c_str(), out_);
    }
    std::fputc('\n', out_);
    std::fflush(out_);
    DrawProgress();
}

void ConsoleOutput::ControlChanged(const model::Control& control) {
    if (&control == &form_.Label23)
        speedKnown_ = true;
    if (&control != &form_.Gauge1 && &control != &form_.Gauge3 && &control != &form_.Label23 &&
        &control != &form_.Label32)
        return;
    ClearProgress();
    DrawProgress();
}

void ConsoleOutput::Print(const std::string& text) {
    if (text.empty())
        return;
    ClearProgress();
    std::fputs(text.c_str(), out_);
    std::fflush(out_);
    DrawProgress();
}

void ConsoleOutput::Note(const std::string& text) {
    ClearProgress();
    std::fputs(text.c_str(), err_);
    std::fflush(err_);
}

std::string ConsoleOutput::ProgressText() const {
    // While the run waits for a setup program the line says what for, as the window does.
    if (form_.Label32.Visible())
        return form_.Label32.Caption();
    std::string text = "DownLoad " + std::to_string(form_.Gauge1.PercentDone()) + "%  Descompactação " +
                       std::to_string(form_.Gauge3.PercentDone()) + "%";
    if (speedKnown_)
        text += "  " + form_.Label23.Caption();
    return text;
}

// The line shows only while a gauge moves: it would tell nothing afterwards.
void ConsoleOutput::DrawProgress() {
    if (!look_.progress || !(Moving(form_.Gauge1) || Moving(form_.Gauge3) || form_.Label32.Visible()))
        return;
    const std::string text = ProgressText();
    std::fputs(("\r" + text).c_str(), err_);
    std::fflush(err_);
    shownWidth_ = Characters(text);
}

void ConsoleOutput::ClearProgress() {
    if (shownWidth_ == 0)
        return;
    // A terminal that knows no erase sequence gets blanks over the old line.
    const std::string erase = look_.redraw ? "\r\033[K" : "\r" + std::string(shownWidth_, ' ') + "\r";
    std::fputs(erase.c_str(), err_);
    std::fflush(err_);
    shownWidth_ = 0;
}

} // namespace olv::cli
