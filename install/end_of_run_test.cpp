// Whole installations against the maker's server fixture, with unixODBC and the stand-in
// middleware's driver: the whole log, line by line, as install/testdata holds it, and what
// the run leaves in the data folder, the ODBC files and on the server.
#include "install/installation_run.h"
#include "tests/support/closed_port.h"
#include "tests/support/install_support.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/odbc_sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olv::install {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr char kMailPassword[] = "senha-das-notas-fiscais";
constexpr char kAnyText[] = "{...}"; // a line of the expected log that ends so matches any ending

// The expected log of a run: a file of install/testdata, with the computer's name put in.
Lines ExpectedLog(const std::string& name, const std::string& computer) {
    const std::string text = test::ReadHostFile(fs::path(OLV_SOURCE_DIR) / "install" / "testdata" / name);
    Lines lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        std::string line = text.substr(start, end - start);
        if (line.rfind("{COMPUTADOR}", 0) == 0)
            line = IdentificationLine(computer, line.substr(line.find(' ') + 1));
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Compares line by line; an expected line ending in {...} takes the actual line's ending.
void ExpectLog(Lines expected, const Lines& actual) {
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        const std::string& line = expected[i];
        const size_t prefix = line.size() - std::min(line.size(), sizeof kAnyText - 1);
        if (line.compare(prefix, std::string::npos, kAnyText) == 0 &&
            actual[i].compare(0, prefix, line, 0, prefix) == 0)
            expected[i] = actual[i];
    }
    // The first line that differs, where a long log's listing would be cut.
    const auto differ = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (differ.first != expected.end() || differ.second != actual.end())
        ADD_FAILURE() << "line " << (differ.first - expected.begin()) + 1 << ": expected \""
                      << (differ.first != expected.end() ? *differ.first : "(end)") << "\", got \""
                      << (differ.second != actual.end() ? *differ.second : "(end)") << "\"";
    EXPECT_EQ(expected, actual);
}

Lines From(const Lines& lines, size_t first) {
    return Lines(lines.begin() + static_cast<long>(std::min(first, lines.size())), lines.end());
}

class EndOfRunTest : public ::testing::Test {
protected:
    EndOfRunTest() {
        run.drives.settings.templates["senha_notas"] = kMailPassword;
        run.Rebuild();
    }
    void SetUp() override {
        if (test::SqliteOdbcDriver().empty())
            GTEST_SKIP() << "no SQLite ODBC driver on this host";
    }
    std::string Computer() { return run.Form().GetComputerNameFunc(); }
    // The files the runs uploaded to the server's log folder.
    std::vector<fs::path> Uploads() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(run.server.Local("/www/olvaxen/instalacoes")))
            files.push_back(entry.path());
        return files;
    }

    test::InstallationFixture run{{"--setup-seconds", "1", "--runtime-seconds", "1"}};
};

TEST_F(EndOfRunTest, FirstServerInstallationOnAnEmptyDisk) {
    run.Form().BitBtn1Click();
    ASSERT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());
    ExpectLog(ExpectedLog("server_first_installation.log", Computer()), run.LogLines());

    // The demonstration set, and no copy of a data folder that did not exist.
    for (const char* file : {"fatcdemp.dat", "dtvdat_c.cdd"})
        EXPECT_TRUE(fs::is_regular_file(run.drives.Host(std::string("C:\\OLVAXEN\\dat\\") + file))) << file;
    for (const auto& entry : fs::directory_iterator(run.drives.Host("C:\\OLVAXEN")))
        EXPECT_NE(0u, entry.path().filename().string().rfind("dat-", 0)) << entry.path();

    // Any ODBC program of the host reaches the data through the data source the run registered.
    EXPECT_EQ("000001|Comercial Demonstração Olvaxen Ltda\n",
              run.odbc.Query("DTVDAT", "select empresa_ovx, nome from fatcdemp where empresa = 1 and filial = 0;"));

    // The log went up as it was saved, without a password in it.
    const auto uploads = Uploads();
    ASSERT_EQ(1u, uploads.size());
    const std::string uploaded = test::ReadHostFile(uploads.front());
    EXPECT_EQ(test::ReadHostFile(run.drives.Host("C:\\OLVAXEN\\tmp\\" + uploads.front().filename().string())),
              uploaded);
    EXPECT_NE(std::string::npos, uploaded.find("Nome...: Comercial Demonstra\xE7\xE3o Olvaxen Ltda\r\n"));
    EXPECT_NE(std::string::npos, run.drives.ReadFile("C:\\OLVAXEN\\exe\\estacao.ini").find(kMailPassword));
    for (const char* secret : {test::FtpServer::kPassword, kMailPassword})
        EXPECT_EQ(std::string::npos, uploaded.find(secret)) << secret;
}

TEST_F(EndOfRunTest, FirstServerInstallationOverExistingDataThenAReinstallation) {
    const std::string table = "empresa;filial\r\n1;0\r\n";
    run.drives.WriteFile("C:\\OLVAXEN\\dat\\fatcdemp.dat", table);
    test::MakeSqliteDatabase(
        run.drives.Host("C:\\OLVAXEN\\dat\\dtvdat_c.cdd"),
        test::CompanyTableSql({"1, 0, '000777', 'Padaria Pão Quente Ltda', '12.345.678/0001-90'"}));
    run.drives.WriteFile("C:\\OLVAXEN\\dat\\notas\\2024.dat", "notas de 2024");
    const std::string dictionary = run.drives.ReadFile("C:\\OLVAXEN\\dat\\dtvdat_c.cdd");

    run.Form().BitBtn1Click();
    const Lines first = run.LogLines();
    ExpectLog(ExpectedLog("server_over_existing_data.log", Computer()), first);

    // The data folder is copied aside whole; the original and its data are as they were.
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(run.drives.Host("C:\\OLVAXEN")))
        if (entry.path().filename().string().rfind("dat-", 0) == 0)
            copies.push_back(entry.path());
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ(16u, copies.front().filename().string().size()); // dat- and twelve digits
    EXPECT_EQ(table, test::ReadHostFile(copies.front() / "fatcdemp.dat"));
    EXPECT_EQ("notas de 2024", test::ReadHostFile(copies.front() / "notas" / "2024.dat"));
    EXPECT_EQ(dictionary, test::ReadHostFile(copies.front() / "dtvdat_c.cdd"));
    EXPECT_EQ(table, run.drives.ReadFile("C:\\OLVAXEN\\dat\\fatcdemp.dat"));
    EXPECT_EQ(dictionary, run.drives.ReadFile("C:\\OLVAXEN\\dat\\dtvdat_c.cdd"));

    // A re-installation: no copy, no settings files, the same database check.
    run.Form().RadioGroup1.SetItemIndex(1);
    run.Form().BitBtn1Click();
    ExpectLog(ExpectedLog("reinstallation.log", Computer()), From(run.LogLines(), first.size()));
    EXPECT_EQ(2u, Uploads().size()); // a run lasts seconds: two names
}

TEST_F(EndOfRunTest, WorkstationWithNothingCheckedAgainstAnUnreachableServer) {
    test::ClosedPort closed;
    run.drives.settings.ftpPort = closed.Number(); // nothing answers there
    run.Rebuild();
    app::TForm1& form = run.Form();
    form.CheckBox15.SetChecked(false);
    for (model::CheckBox* box : {&form.CheckBox22, &form.CheckBox24, &form.CheckBox25})
        box->SetChecked(false);
    form.RadioGroup2.SetItemIndex(1); // "Estação"
    form.BitBtn1Click();
    ASSERT_EQ(app::LastRun::Completed, form.LastRunOutcome());
    // Nothing to install from: the checks before the run say so and the technician went on;
    // from "*Início" on, the run's log is as it always was.
    const Lines lines = run.LogLines();
    const auto start =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("*Início"); });
    ASSERT_NE(start, lines.begin());
    EXPECT_EQ(*(start - 1), "Continuando mesmo assim, como pedido.");
    EXPECT_TRUE(lines.front().starts_with("*** ")) << lines.front();
    ExpectLog(ExpectedLog("workstation_unreachable_server.log", Computer()),
              From(lines, static_cast<size_t>(start - lines.begin())));
    // Saved, though not uploaded; "ftpnaook" stays only in the window.
    const auto saved = fs::directory_iterator(run.drives.Host("C:\\OLVAXEN\\tmp"))->path();
    EXPECT_EQ(std::string::npos, test::ReadHostFile(saved).find("ftpnaook"));
}

} // namespace
} // namespace olv::install
