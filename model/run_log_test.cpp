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

// A server or a library that speaks Windows-1252: its text is shown in that reading, and the
// password it echoes in either encoding is masked all the same.
TEST(RunLogTest, OutsideTextThatIsNotUtf8IsReadAsWindows1252) {
    struct Case {
        std::string outside, line;
    };
    RunLog log;
    log.Conceal("seNHa\xC3\xA7");
    for (const Case& c : {
             Case{"550 Arquivo n\xE3o encontrado", "550 Arquivo n\xC3\xA3o encontrado"},
             Case{"550 Arquivo n\xC3\xA3o encontrado", "550 Arquivo n\xC3\xA3o encontrado"},
             Case{"530 senha seNHa\xE7 recusada\r\n", "530 senha **** recusada??"},
             Case{"530 senha seNHa\xC3\xA7 recusada \xE9", "530 senha **** recusada \xC3\xA9"},
             Case{"\x80 \x85", "\xE2\x82\xAC \xE2\x80\xA6"},
         }) {
        EXPECT_EQ(log.OutsideLine(c.outside), c.line) << c.outside;
    }
}

} // namespace
} // namespace olv::model
