#pragma once
// What the unattended mode shows: every log line on standard output as it is appended, its
// keywords coloured on a terminal and the rest in the terminal's own colour; the download and
// extraction gauges on one line of standard error, which is taken away before a log line is
// printed and drawn again after it, so that the two never share a line.
#include "model/form_model.h"

#include <cstdio>
#include <string>

namespace olv::cli {

struct ConsoleLook {
    bool colours = false;  // keywords coloured on standard output
    bool progress = false; // the gauges' line on standard error
    bool redraw = false;   // that line is redrawn with the terminal's erase sequence

    // What this program's streams and the user's wishes (NO_COLOR, TERM=dumb) allow.
    static ConsoleLook OfStreams();
};

class ConsoleOutput : public model::RunLogObserver, public model::ControlObserver {
public:
    ConsoleOutput(model::FormModel& form, ConsoleLook look, std::FILE* out = stdout, std::FILE* err = stderr);

    void LineAppended(const model::LogLine& line) override;
    void LinesPainted(size_t, size_t) override {}
    void ControlChanged(const model::Control& control) override;

    // Lines for standard output besides the log's, apart from the gauges' line.
    void Print(const std::string& text);
    // Text for the technician on standard error, apart from the gauges' line (which it ends).
    void Note(const std::string& text);

    // A line with its keywords coloured by terminal sequences, the rest left alone.
    static std::string Coloured(const model::LogLine& line);

private:
    void ClearProgress();
    void DrawProgress();
    std::string ProgressText() const;

    model::FormModel& form_;
    ConsoleLook look_;
    std::FILE* out_;
    std::FILE* err_;
    model::KeywordPainter painter_;
    bool speedKnown_ = false; // "xxxx" is the label's text until a download says its speed
    size_t shownWidth_ = 0;   // characters of the gauges' line on the screen; 0 when none
};

} // namespace olv::cli
