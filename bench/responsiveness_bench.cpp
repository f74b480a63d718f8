// How long the window's thread goes without handling its events during a whole installation.
// The program's own entry runs with its Qt window; a 10 ms timer on the window's thread records
// every gap between two of its turns, and the gap is put down to the phase of the run the log
// shows at its start and at its end. "Instalar" is pressed once the window shows, message boxes
// are answered, and the window closes when the run ends; the worst gap per phase is printed.
//
//   responsiveness_bench [the program's options: --configuracoes FILE ...]
#include "app/form.h"
#include "gui/window.h"
#include "main/program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

namespace {

using namespace olv;

// The phase of the run a log line belongs to, by the first text of the table it holds.
std::string PhaseOf(const std::string& line) {
    // The line written before each phase starts; the log is saved and uploaded after the
    // demonstration company's line.
    static const std::pair<const char*, const char*> kPhases[] = {
        {"PARABENS", "demonstration query"},
        {"Versão Demonstração", "log upload"},
        {"Download:", "download"},
        {"Descompactando", "extraction"},
        {"Arquivos Descompactados", "after extraction"},
        {"Aguard", "setup wait"},
        {"DB_S", "database check"},
        {"CGC", "database check"},
        {"Nome", "database check"},
        {"OVX", "database check"},
    };
    for (const auto& [start, phase] : kPhases) {
        if (line.find(start) != std::string::npos)
            return phase;
    }
    return "other steps";
}

class GapProbe {
public:
    static constexpr int kTickMilliseconds = 10;

    explicit GapProbe(app::TForm1& form) : form_(form) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.setTimerType(Qt::PreciseTimer);
        clock_.start();
        timer_.start(kTickMilliseconds);
    }

    void Print() const {
        std::printf("%-40s %10s %8s  %s\n", "phase (start -> end of the gap)", "worst ms", "gaps",
                    "last log line before the worst");
        for (const auto& [phase, figure] : worst_)
            std::printf("%-40s %10.1f %8d  %.60s\n", phase.c_str(), figure.first, figure.second,
                        lineAtWorst_.at(phase).c_str());
        std::printf("%-40s %10.1f\n", "whole run", overall_);
    }

private:
    std::string LastLine() const {
        const auto& lines = form_.RichEdit1.log.Lines();
        return lines.empty() ? std::string() : lines.back().text;
    }
    std::string CurrentPhase() const {
        const std::string line = LastLine();
        return line.empty() ? "before the run" : PhaseOf(line);
    }

    void Tick() {
        const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        const std::string phase = CurrentPhase();
        // Lateness beyond the timer's own period: what the user waits for an answer.
        const double gap = now - last_;
        if (gap > 2 * kTickMilliseconds) {
            const std::string key = phase == lastPhase_ ? phase : lastPhase_ + " -> " + phase;
            auto& [worst, count] = worst_[key];
            if (gap > worst)
                lineAtWorst_[key] = LastLine();
            worst = std::max(worst, gap);
            ++count;
        }
        overall_ = std::max(overall_, gap);
        if (traced_ > 0 && gap >= traced_)
            TraceGap(gap);
        last_ = now;
        lastPhase_ = phase;
    }

    // With OLV_PROBE_GAPS=MS, each gap of at least MS ms goes to the standard error with the
    // system's monotonic time at its end, to be laid beside a trace of the same run (perf -k 1).
    static double TracedGap() {
        const char* value = std::getenv("OLV_PROBE_GAPS");
        return value ? std::atof(value) : 0;
    }
    void TraceGap(double gap) const {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "gap %.1f ms ending at %ld.%06ld, after: %.80s\n", gap, static_cast<long>(now.tv_sec),
                     now.tv_nsec / 1000, LastLine().c_str());
    }

    app::TForm1& form_;
    const double traced_ = TracedGap();
    QTimer timer_;
    QElapsedTimer clock_;
    double last_ = 0;
    double overall_ = 0;
    std::string lastPhase_ = "before the run";
    std::map<std::string, std::pair<double, int>> worst_; // phase -> worst gap (ms), gaps over two ticks
    std::map<std::string, std::string> lineAtWorst_;
};

// Acknowledges every message box with its first button (the end-of-run questions included).
void AnswerBoxes(QTimer& timer) {
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && !box->buttons().empty())
            box->buttons().front()->click();
    });
    timer.start(20);
}

int ProbedWindow(int& argc, char** argv, const Settings& settings, platform::Platform& os,
                 const gui::CommandLineChoices& choices, int refused) {
    gui::CommandLineChoices probed = choices;
    probed.fill = [choices](app::TForm1& form) {
        if (choices.fill)
            choices.fill(form);
        auto* probe = new GapProbe(form);
        auto* boxes = new QTimer;
        AnswerBoxes(*boxes);
        QTimer::singleShot(200, [&form, probe] {
            form.BitBtn1Click();
            probe->Print();
            QApplication::quit();
        });
    };
    return gui::RunWindow(argc, argv, settings, os, probed, refused);
}

} // namespace

int main(int argc, char** argv) {
    return RunProgram(argc, argv, {ProbedWindow, gui::ShowStartupError, nullptr});
}
