// Closing the window while a run is in progress, as both windows do it through the flow: the
// question is asked once, the run goes on to its end, and the form's closing work is done.
#include "app/window_flow.h"

#include "platform/posix/system_info_posix.h"
#include "tests/support/sandbox.h"

#include <fstream>
#include <gtest/gtest.h>

namespace olv::app {
namespace {

using namespace olv::model;

namespace fs = std::filesystem;

class WindowFlowTest : public ::testing::Test {
protected:
    // The program lies in a folder of the temporary drive C:, so that the closing work shows.
    WindowFlowTest() {
        fs::create_directories(folder);
        std::ofstream(folder / "Instalador Olvaxen.exe") << "programa";
        const platform::Platform& real = sandbox.os->Services();
        services = std::make_unique<platform::Platform>(
            platform::Platform{real.files, real.processes, real.clock, real.http, system, real.ftp, real.zip,
                               real.registry, real.odbcInstaller, real.database, real.network});
        form = std::make_unique<TForm1>(Services{*services, sandbox.host, sandbox.drives.settings});
    }
    bool ClosingWorkDone() const { return fs::exists(folder / "i.exe"); }

    test::FormSandbox sandbox;
    fs::path folder = sandbox.drives.Host("C:\\Instalador");
    platform::posix::PosixSystemInfo system{sandbox.drives.settings, folder / "Instalador Olvaxen.exe"};
    std::unique_ptr<platform::Platform> services;
    std::unique_ptr<TForm1> form;
};

// The technician presses the close box twice during a run.
struct TwoCloseRequests : ControlObserver {
    TwoCloseRequests(TForm1& form, WindowFlow& flow) : form(form), flow(flow) {}
    void ControlChanged(const Control&) override {
        if (asked || !form.RunInProgress())
            return;
        asked = true;
        answers.push_back(flow.MayClose());
        answers.push_back(flow.MayClose());
    }
    TForm1& form;
    WindowFlow& flow;
    bool asked = false;
    std::vector<bool> answers;
};

TEST_F(WindowFlowTest, ClosingDuringARunAsksOnceAndClosesWhenTheRunHasEnded) {
    for (const bool agreed : {true, false}) {
        fs::remove(folder / "i.exe");
        sandbox.host.questions.clear();
        sandbox.host.confirmAnswer = agreed;
        WindowFlow flow(*form);
        TwoCloseRequests technician(*form, flow);
        form->SetObserver(&technician);
        form->BitBtn1Click();
        form->SetObserver(nullptr);

        EXPECT_EQ((std::vector<bool>{false, false}), technician.answers) << "the run is still on the stack";
        // An agreed close is not asked again; a refused one is asked each time.
        EXPECT_EQ(agreed ? 1u : 2u, sandbox.host.questions.size()) << agreed;
        EXPECT_FALSE(ClosingWorkDone()) << "nothing closes while the run's handler runs";
        EXPECT_EQ(agreed, flow.RunEnded()) << agreed;
        EXPECT_EQ(agreed, ClosingWorkDone()) << "the form's closing work comes with the close: " << agreed;
        if (agreed) {
            // The view's own close request afterwards closes at once, without a question or
            // the closing work a second time.
            fs::remove(folder / "i.exe");
            EXPECT_TRUE(flow.MayClose());
            EXPECT_EQ(1u, sandbox.host.questions.size());
            EXPECT_FALSE(ClosingWorkDone());
        }
    }
}

// A window that shows the question without waiting for it: the run goes on behind the open
// question, which is shown once however often the technician asks to close.
struct QuestionLeftOpen : ControlObserver {
    QuestionLeftOpen(TForm1& form, WindowFlow& flow, bool answerDuringRun)
        : form(form), flow(flow), answerDuringRun(answerDuringRun) {}
    void ControlChanged(const Control&) override {
        if (!form.RunInProgress())
            return;
        if (requests.empty()) {
            requests.push_back(flow.RequestClose());
            requests.push_back(flow.RequestClose());
            linesWhenAsked = form.RichEdit1.log.Size();
        } else if (answerDuringRun && !answered) {
            answered = true;
            closesNow = flow.CloseAnswered(true);
        }
    }
    TForm1& form;
    WindowFlow& flow;
    bool answerDuringRun;
    std::vector<WindowFlow::CloseRequest> requests;
    size_t linesWhenAsked = 0;
    bool answered = false;
    bool closesNow = false;
};

TEST_F(WindowFlowTest, TheRunGoesOnBehindAnOpenCloseQuestion) {
    using Request = WindowFlow::CloseRequest;
    for (const bool answerDuringRun : {true, false}) {
        fs::remove(folder / "i.exe");
        form = std::make_unique<TForm1>(Services{*services, sandbox.host, sandbox.drives.settings});
        WindowFlow flow(*form);
        QuestionLeftOpen technician(*form, flow, answerDuringRun);
        form->SetObserver(&technician);
        form->BitBtn1Click();
        form->SetObserver(nullptr);

        EXPECT_EQ((std::vector<Request>{Request::Ask, Request::Keep}), technician.requests);
        EXPECT_TRUE(sandbox.host.questions.empty()) << "the window asks, not the form";
        EXPECT_GT(form->RichEdit1.log.Size(), technician.linesWhenAsked) << "the run went on: " << answerDuringRun;
        if (answerDuringRun) {
            // "Sim" during the run: the run stops at its next step, the window closes after it.
            EXPECT_FALSE(technician.closesNow);
            EXPECT_EQ(LastRun::Abandoned, form->LastRunOutcome());
            EXPECT_TRUE(flow.RunEnded());
        } else {
            // "Sim" once the run has ended: nothing to leave, the window closes at once.
            EXPECT_NE(LastRun::Abandoned, form->LastRunOutcome());
            EXPECT_FALSE(flow.RunEnded());
            EXPECT_FALSE(ClosingWorkDone());
            EXPECT_TRUE(flow.CloseAnswered(true));
        }
        EXPECT_TRUE(ClosingWorkDone()) << answerDuringRun;
    }
}

TEST_F(WindowFlowTest, ANoToTheCloseQuestionKeepsTheWindowAndAsksAgainNextTime) {
    struct AnswerNo : ControlObserver {
        AnswerNo(TForm1& form, WindowFlow& flow) : form(form), flow(flow) {}
        void ControlChanged(const Control&) override {
            if (!form.RunInProgress() || requests.size() >= 2)
                return;
            requests.push_back(flow.RequestClose());
            closes.push_back(flow.CloseAnswered(false));
        }
        TForm1& form;
        WindowFlow& flow;
        std::vector<WindowFlow::CloseRequest> requests;
        std::vector<bool> closes;
    };
    WindowFlow flow(*form);
    AnswerNo technician(*form, flow);
    form->SetObserver(&technician);
    form->BitBtn1Click();
    form->SetObserver(nullptr);
    EXPECT_EQ((std::vector<WindowFlow::CloseRequest>{WindowFlow::CloseRequest::Ask, WindowFlow::CloseRequest::Ask}),
              technician.requests);
    EXPECT_EQ((std::vector<bool>{false, false}), technician.closes);
    EXPECT_NE(LastRun::Abandoned, form->LastRunOutcome());
    EXPECT_FALSE(flow.RunEnded());
    EXPECT_FALSE(ClosingWorkDone());
}

TEST_F(WindowFlowTest, ClosingWithoutARunDoesTheClosingWorkWithoutAQuestion) {
    WindowFlow flow(*form);
    EXPECT_TRUE(flow.MayClose());
    EXPECT_TRUE(sandbox.host.questions.empty());
    EXPECT_TRUE(ClosingWorkDone());
}

} // namespace
} // namespace olv::app
