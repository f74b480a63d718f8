// The unattended mode's result for scripts: the JSON's fields and the exit status over
// several presses of "Instalar".
#include "cli/run_result.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::cli {
namespace {

std::string Field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const auto at = json.find(key);
    if (at == std::string::npos)
        return "(ausente)";
    const auto end = json.find_first_of(",\n", at + key.size());
    return json.substr(at + key.size(), end - at - key.size());
}

class RunResultTest : public ::testing::Test {
protected:
    std::string Json(const RunResult& r) { return ResultJson(r, *sandbox.form, Options{}); }
    test::FormSandbox sandbox;
};

TEST_F(RunResultTest, StartAndEndAreYearMonthDayInThatOrder) {
    RunResult r;
    r.start = {2024, 3, 7, 14, 24, 37};
    r.end = {2024, 12, 25, 9, 5, 1};
    const std::string json = Json(r);
    EXPECT_EQ("\"2024-03-07T14:24:37\"", Field(json, "inicio"));
    EXPECT_EQ("\"2024-12-25T09:05:01\"", Field(json, "fim"));
}

// Fields a script tests for "was it saved, was it sent": null when nothing was tried.
TEST_F(RunResultTest, SavedAndSentLogFields) {
    struct Case {
        std::string saved;
        std::optional<bool> uploaded;
        std::string logSalvo, logEnviado;
    };
    for (const Case& c : {
             Case{"", std::nullopt, "null", "null"},
             Case{"C:\\OLVAXEN\\tmp\\f24-03-07 142437.txt", true, "\"C:\\\\OLVAXEN\\\\tmp\\\\f24-03-07 142437.txt\"",
                  "true"},
             Case{"C:\\OLVAXEN\\tmp\\f.txt", false, "\"C:\\\\OLVAXEN\\\\tmp\\\\f.txt\"", "false"},
         }) {
        RunResult r;
        NoteRun(r, false, c.saved, "", c.uploaded);
        const std::string json = Json(r);
        EXPECT_EQ(c.logSalvo, Field(json, "log_salvo")) << json;
        EXPECT_EQ("null", Field(json, "log_salvo_neste_computador")) << json;
        EXPECT_EQ(c.logEnviado, Field(json, "log_enviado")) << json;
    }
}

TEST_F(RunResultTest, TheSummarySaysWhetherTheLogWasSent) {
    const platform::LocaleFormat locale{};
    RunResult r;
    EXPECT_EQ(std::string::npos, SummaryText(r, locale).find("enviado"));
    r.logUploaded = false;
    EXPECT_NE(std::string::npos, SummaryText(r, locale).find("  Log não enviado ao servidor.\n"));
    r.logUploaded = true;
    EXPECT_NE(std::string::npos, SummaryText(r, locale).find("  Log enviado ao servidor.\n"));
}

// Several presses of "Instalar": an aborted one is not forgotten when a later one completes.
TEST_F(RunResultTest, ExitStatusOverSeveralRuns) {
    struct Case {
        std::vector<bool> aborted; // one per run, in order
        bool failureLines;
        std::optional<int> stop;
        int status;
    };
    for (const Case& c : {
             Case{{}, false, std::nullopt, kCompleted},
             Case{{false}, true, std::nullopt, kCompletedWithFailures},
             Case{{true, false}, false, std::nullopt, kAborted},
             Case{{false, true}, false, std::nullopt, kAborted},
             Case{{true}, true, 143, 143},
         }) {
        RunResult r;
        for (const bool aborted : c.aborted)
            NoteRun(r, aborted, "", "", std::nullopt);
        if (c.failureLines)
            r.failureLines = {"*** falha"};
        EXPECT_EQ(c.status, ExitStatusOf(r, c.stop)) << testing::PrintToString(c.aborted);
    }
}

} // namespace
} // namespace olv::cli
