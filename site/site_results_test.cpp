// Results of many computers in one folder of the server's disk, on a temporary drive map, and
// the page and table made from them.
#include "site/site_results.h"

#include "platform/posix/files_posix.h"
#include "site/site_page.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

namespace olv::site {
namespace {

namespace fs = std::filesystem;

constexpr char kFolder[] = "S:\\olvaxen\\instalacoes\\";

SiteRecord Record(const std::string& computer, int status = 0) {
    SiteRecord r;
    r.version = "7-3-24";
    r.computer = computer;
    r.role = "Estação";
    r.installation = "1ª Instalação";
    r.root = "C:\\";
    r.letter = "S:";
    r.server = "\\\\SERVIDOR\\c";
    r.start = "2026-12-17T04:30:00";
    r.end = "2026-12-17T04:31:05";
    r.seconds = 65;
    if (status != 0)
        r.failureLines = {"*** olvaxen.zip Não Concluído", "*** Não Copiei C:\\olvaxen\\exe\\olvaxen.exe"};
    r.savedLog = "C:\\olvaxen\\tmp\\f26-12-17 043105.txt";
    r.packages = {{"olvaxen.zip", "servidor"}, {"finora.zip", "fabricante"}, {"Balcora.zip", "servidor"}};
    r.exitStatus = status;
    return r;
}

class SiteResults : public ::testing::Test {
protected:
    SiteResults() {
        fs::create_directories(sandbox.drives.Host("S:\\olvaxen"));
        fs::create_directories(sandbox.drives.Host("C:\\olvaxen\\tmp"));
        sandbox.drives.WriteFile("C:\\olvaxen\\tmp\\f1.txt", "*Início: 17/12/2026\r\nlinha\r\n");
    }
    std::string Page() { return sandbox.drives.ReadFile(std::string(kFolder) + "index.html"); }
    test::FormSandbox sandbox;
};

TEST_F(SiteResults, ARecordComesBackFromItsJson) {
    SiteRecord record = Record("EST-01", 3);
    record.computer = "EST \"01\"\\\n\x01";
    const auto back = RecordFromJson(RecordJson(record));
    ASSERT_TRUE(back) << back.Message();
    EXPECT_EQ(back->computer, record.computer);
    EXPECT_EQ(back->failureLines, record.failureLines);
    EXPECT_EQ(back->exitStatus, 3);
    EXPECT_EQ(back->FromServer(), 2);
    EXPECT_EQ(back->FromMaker(), 1);
    EXPECT_EQ(back->seconds, 65);
    EXPECT_EQ(back->role, "Estação");
}

TEST_F(SiteResults, TheFolderIsTheServersWhenTheLetterReachesIt) {
    EXPECT_EQ(ResultsFolder(*sandbox.form, "C:\\", "S:", true), kFolder);
    EXPECT_EQ(ResultsFolder(*sandbox.form, "C:\\", "S:", false), "C:\\olvaxen\\instalacoes\\");
    EXPECT_EQ(ResultsFolder(*sandbox.form, "C:\\", "Q:", true), "C:\\olvaxen\\instalacoes\\");
}

TEST_F(SiteResults, LeavesTheRecordTheLogCopyAndThePage) {
    LeaveResult(*sandbox.form, kFolder, Record("EST-01"), "C:\\olvaxen\\tmp\\f1.txt");
    EXPECT_TRUE(sandbox.LogLines().empty());
    EXPECT_EQ(sandbox.drives.ReadFile("S:\\olvaxen\\instalacoes\\EST-01.txt"), "*Início: 17/12/2026\r\nlinha\r\n");
    const auto records = ReadResults(*sandbox.form, kFolder);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].logCopy, "EST-01.txt");
    EXPECT_NE(Page().find("<a href=\"EST-01.txt\">EST-01.txt</a>"), std::string::npos);
}

TEST_F(SiteResults, AComputerNameCannotLeaveTheFolder) {
    EXPECT_EQ(ResultFileStem("..\\..\\Windows\\x"), "______Windows_x");
    EXPECT_EQ(ResultFileStem("../etc/passwd"), "___etc_passwd");
    EXPECT_EQ(ResultFileStem(""), "_");
    LeaveResult(*sandbox.form, kFolder, Record("..\\..\\x"), "C:\\olvaxen\\tmp\\f1.txt");
    EXPECT_TRUE(fs::exists(sandbox.drives.Host("S:\\olvaxen\\instalacoes\\______x.json")));
}

TEST_F(SiteResults, AFolderThatCannotBeWrittenIsOneLine) {
    // A file where the folder would be: root ignores permissions, so this is how the folder
    // fails here for whoever runs the tests.
    sandbox.drives.WriteFile("S:\\olvaxen\\instalacoes", "");
    LeaveResult(*sandbox.form, kFolder, Record("EST-01"), "C:\\olvaxen\\tmp\\f1.txt");
    const auto lines = sandbox.LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(std::string("Resultado não gravado em ") + kFolder + ": ", 0), 0u);
}

TEST_F(SiteResults, OtherFilesInTheFolderArePassedOver) {
    LeaveResult(*sandbox.form, kFolder, Record("EST-01"), "");
    sandbox.drives.WriteFile("S:\\olvaxen\\instalacoes\\lixo.json", "{\"computador\": [[[[");
    sandbox.drives.WriteFile("S:\\olvaxen\\instalacoes\\fundo.json", std::string(10000, '['));
    sandbox.drives.WriteFile("S:\\olvaxen\\instalacoes\\outro.json", "{}");
    EXPECT_EQ(ReadResults(*sandbox.form, kFolder).size(), 1u);
}

// Two workstations finishing together, each with its own services over the same server disk.
TEST_F(SiteResults, ComputersFinishingTogetherLeaveEveryResultAndAWholePage) {
    test::FormSandbox other;
    other.drives.settings.drives['S'] = sandbox.drives.settings.drives['S'];
    other.Rebuild();
    constexpr int kRuns = 25;
    const auto finish = [](model::RunContext& run, const std::string& prefix) {
        for (int i = 0; i < kRuns; ++i)
            LeaveResult(run, kFolder, Record(prefix + std::to_string(i), i % 2 * 3), "");
    };
    std::thread first(finish, std::ref(*sandbox.form), "A");
    std::thread second(finish, std::ref(*other.form), "B");
    first.join();
    second.join();
    EXPECT_TRUE(sandbox.LogLines().empty());
    EXPECT_TRUE(other.LogLines().empty());
    const auto records = ReadResults(*sandbox.form, kFolder);
    EXPECT_EQ(records.size(), 2u * kRuns);
    const std::string page = Page();
    EXPECT_EQ(page.rfind("</html>\n"), page.size() - 8);
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_NE(page.find(">A" + std::to_string(i) + "<"), std::string::npos) << i;
        EXPECT_NE(page.find(">B" + std::to_string(i) + "<"), std::string::npos) << i;
    }
    // No temporary file is left beside them.
    for (const auto& entry : fs::directory_iterator(sandbox.drives.Host(kFolder))) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "index.html" || name.ends_with(".json")) << name;
    }
}

// The drive map's real files, where the first write of the page lets `meanwhile` run first:
// another computer finishing after this one read the folder and before its page took its name.
class PageWrittenLate : public platform::posix::PosixFiles {
public:
    PageWrittenLate(const Settings& settings, std::function<void()> meanwhile)
        : PosixFiles(settings), meanwhile_(std::move(meanwhile)) {}
    Status WriteFile(const std::string& path, const std::string& bytes) override {
        if (meanwhile_ && path.ends_with(kPageName))
            std::exchange(meanwhile_, nullptr)();
        return PosixFiles::WriteFile(path, bytes);
    }

private:
    std::function<void()> meanwhile_;
};

// The interleaving that loses a computer from the page unless the folder is read again after
// the page is written: the late page is made from a folder without the other computer's record.
TEST_F(SiteResults, ARecordThatArrivesWhileThePageIsMadeReachesThePage) {
    PageWrittenLate files(sandbox.drives.settings,
                          [&] { LeaveResult(*sandbox.form, kFolder, Record("EST-02", 3), ""); });
    const platform::Platform& real = sandbox.os->Services();
    platform::Platform late{files,    real.processes, real.clock,         real.http,     real.system, real.ftp,
                            real.zip, real.registry,  real.odbcInstaller, real.database, real.network};
    model::RunLog log;
    test::RecordingProgress progress;
    model::RunContext first(late, sandbox.host, sandbox.drives.settings, log, progress);

    LeaveResult(first, kFolder, Record("EST-01"), "");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(sandbox.LogLines().empty());
    EXPECT_EQ(ReadResults(*sandbox.form, kFolder).size(), 2u);
    const std::string page = Page();
    EXPECT_NE(page.find(">EST-01<"), std::string::npos);
    EXPECT_NE(page.find(">EST-02<"), std::string::npos);
    EXPECT_EQ(page.rfind("</html>\n"), page.size() - 8);
}

TEST(SitePage, HostileTextIsEscapedAndNothingIsFetchedOrRun) {
    SiteRecord r = Record("<script>alert('x')</script>", 3);
    r.failureLines = {"*** <img src=http://x/y onerror=\"z()\"> & \x1b[31mvermelho\nlinha"};
    r.logCopy = "a\"><b>.txt";
    const std::string page = SitePageHtml({r}, "17/12/2026 04:40:00");
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("src="), page.find("src=http")); // only inside escaped text
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("href=\"a%22%3E%3Cb%3E.txt\""), std::string::npos);
    EXPECT_EQ(page.find('\x1b'), std::string::npos);
    EXPECT_NE(page.find("class=\"erro\">3 concluído com falhas"), std::string::npos);
}

TEST(SitePage, StatusColoursAreTheLogsKeywordColours) {
    const std::string page = SitePageHtml({Record("A"), Record("B", 1)}, "agora");
    EXPECT_NE(page.find(".ok{color:#008000"), std::string::npos);
    EXPECT_NE(page.find(".erro{color:#ff0000"), std::string::npos);
    EXPECT_NE(page.find("class=\"ok\">0 concluído"), std::string::npos);
    EXPECT_NE(page.find("class=\"erro\">1 instalação abortada"), std::string::npos);
    EXPECT_NE(page.find("2 do servidor, 1 do fabricante"), std::string::npos);
}

TEST(SiteTable, EveryComputerStaysOnItsLine) {
    SiteRecord hostile = Record("EST\n02\x1b[2J", 3);
    hostile.failureLines = {"*** falha\r\ncom quebra"};
    const std::string table = SiteTableText({Record("EST-01"), hostile});
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3);
    EXPECT_EQ(table.find('\x1b'), std::string::npos);
    EXPECT_NE(table.find("EST?02?[2J"), std::string::npos);
    EXPECT_NE(table.find("1: *** falha??com quebra"), std::string::npos);
}

} // namespace
} // namespace olv::site
