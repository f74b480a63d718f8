#include "model/run_log.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::model {
namespace {

std::vector<std::string> Texts(const RunLog& log) {
    std::vector<std::string> texts;
    for (const auto& line : log.Lines())
        texts.push_back(line.text);
    return texts;
}

TEST(RunLogTest, AMessageWithLineBreaksBecomesSeveralLines) {
    RunLog log;
    log.Add("Erro ao descompactar x.zip:\na: CRC error\r\nb: CRC error\r");
    log.Add("");
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{"Erro ao descompactar x.zip:", "a: CRC error", "b: CRC error", ""}));
}

// Whatever a line holds, a concealed secret is masked before anyone sees the line: the window,
// the console (both observers) and the saved file, which is also what is uploaded.
TEST(RunLogTest, ConcealedSecretsReachNoLineAndNoSavedText) {
    struct Seen : RunLogObserver {
        void LineAppended(const LogLine& line) override { lines.push_back(line.text); }
        void LinesPainted(size_t, size_t) override {}
        std::vector<std::string> lines;
    } seen;
    RunLog log;
    log.Conceal("s3nh@ftp");
    log.Conceal("");
    log.Conceal("c41xa");
    log.AddObserver(&seen);
    log.Add("*** Erro Connect: 530 Login incorrect for s3nh@ftp.");
    log.Add("550 c41xa\ns3nh@ftp");
    const std::vector<std::string> expected{"*** Erro Connect: 530 Login incorrect for ****.", "550 ****", "****"};
    EXPECT_EQ(Texts(log), expected);
    EXPECT_EQ(seen.lines, expected);
    EXPECT_EQ(log.SavedText(), "*** Erro Connect: 530 Login incorrect for ****.\r\n550 ****\r\n****\r\n");
    EXPECT_EQ(log.Masked("a c41xa b"), "a **** b");
}

// The window's log conceals the FTP and mailbox passwords of the settings, and so do its
// message boxes and questions.
TEST(RunLogTest, TheWindowConcealsTheSettingsPasswordsInLinesAndBoxes) {
    test::FormSandbox sandbox;
    sandbox.drives.settings.ftpPassword = "s3nh@ftp";
    sandbox.drives.settings.templates["senha_notas"] = "c41xa";
    sandbox.Rebuild();
    app::TForm1& form = *sandbox.form;
    form.Log("530 s3nh@ftp / c41xa");
    form.Host().ShowMessage("Erro: s3nh@ftp");
    (void)form.Host().Confirm("c41xa?");
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{"530 **** / ****"});
    EXPECT_EQ(sandbox.host.messages, std::vector<std::string>{"Erro: ****"});
    EXPECT_EQ(sandbox.host.questions, std::vector<std::string>{"****?"});
}

// A reply that echoes the password: whatever control character sits inside the secret, before
// or after it, the line shows no piece of it.
TEST(RunLogTest, OutsideTextIsMaskedBeforeItIsMadeOneLine) {
    for (int code = 0; code < 0x20; ++code) {
        const char c = static_cast<char>(code);
        for (const std::string& secret :
             {std::string("Pw9") + c + "ftpSEGREDO", c + std::string("SEGREDO"), std::string("SEGREDO") + c}) {
            RunLog log;
            log.Conceal(secret);
            const std::string line = log.OutsideLine("530 para a senha " + secret + " recusada" + c);
            EXPECT_EQ(line.find("SEGREDO"), std::string::npos) << code << ": " << line;
            EXPECT_EQ(line.find("ftp"), std::string::npos) << code << ": " << line;
            EXPECT_EQ(line.find("****"), 17u) << code << ": " << line;
            EXPECT_FALSE(text::HasLineBreakers(line)) << code;
        }
    }
    RunLog log;
    log.Conceal(std::string("Pw9\x7f\xc2\x85SEGREDO"));
    EXPECT_EQ(log.OutsideLine(std::string("x Pw9\x7f\xc2\x85SEGREDO\r\n")), "x ****??");
}

} // namespace
} // namespace olv::model
