// A site for real: the server's whole installation against the maker's server fixture, then a
// workstation whose S: is the server's disk: its fields come from the site file, its packages
// from the server's install folders, and both results reach the server's results folder.
#include "site/site_results.h"
#include "tests/support/installation_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olv::site {
namespace {

namespace fs = std::filesystem;

size_t PackagesFetched(const std::vector<std::string>& commands) {
    return static_cast<size_t>(std::count_if(commands.begin(), commands.end(), [](const std::string& c) {
        return c.rfind("RETR ", 0) == 0 && c.size() > 4 && c.compare(c.size() - 4, 4, ".zip") == 0;
    }));
}

bool Exists(test::InstallationFixture& computer, const std::string& path) {
    return computer.Form().Os().files.FileExists(path);
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SiteRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::SqliteOdbcDriver().empty())
            GTEST_SKIP() << "no SQLite ODBC driver on this host";
        // The workstation reaches the server's C: as its S:, and the same maker.
        station.drives.settings.drives['S'] = server.drives.settings.drives['C'];
        server.server.Configure(station.drives.settings);
        station.Rebuild();
    }
    std::vector<SiteRecord> Results() { return ReadResults(server.Form(), "C:\\olvaxen\\instalacoes\\"); }

    test::InstallationFixture server{{"--setup-seconds", "1", "--runtime-seconds", "1"}};
    test::InstallationFixture station{{"--setup-seconds", "1", "--runtime-seconds", "1"}};
};

TEST_F(SiteRun, AWorkstationIsFedByItsServer) {
    server.Form().FormShow();
    server.Form().BitBtn1Click();
    ASSERT_EQ(app::LastRun::Completed, server.Form().LastRunOutcome());
    const size_t makerPackages = PackagesFetched(server.server.Commands());
    ASSERT_GT(makerPackages, 10u);
    EXPECT_TRUE(Exists(server, "C:\\olvaxen\\site.ini"));
    EXPECT_TRUE(Exists(server, "C:\\olvaxen\\install\\SHA256SUMS-conferidos"));
    auto records = Results();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].role, "Servidor");
    EXPECT_EQ(records[0].FromServer(), 0);
    EXPECT_GT(records[0].FromMaker(), 10);

    app::TForm1& form = station.Form();
    form.FormShow();
    form.Edit5.SetText("\\\\ESTACAO1\\c");
    form.Edit7.SetText("c:\\olvaxen\\dat\\dtvdat_c.cdd");
    form.RadioGroup2.SetItemIndex(1);
    form.RadioGroup2Click();
    EXPECT_EQ(form.Edit5.Text(), server.Form().Edit5.Text());
    EXPECT_EQ(form.Edit7.Text(), "S:\\olvaxen\\dat\\dtvdat_s.cdd");
    const auto filled = station.LogLines();
    ASSERT_FALSE(filled.empty());
    EXPECT_EQ(filled.back().rfind("Dados do servidor lidos de S:\\olvaxen\\site.ini: S: ", 0), 0u);

    form.BitBtn1Click();
    ASSERT_EQ(app::LastRun::Completed, form.LastRunOutcome());
    const auto lines = station.LogLines();
    std::string log;
    for (const auto& line : lines)
        log += line + "\n";
    SCOPED_TRACE(log);
    for (const char* package : {"olvaxen.zip", "finora.zip", "cnxsetup.zip", "Figuras.zip"})
        EXPECT_TRUE(Has(lines, std::string("Do servidor: S:\\olvaxen\\install\\") + package +
                                   " -> C:\\olvaxen\\install\\" + package))
            << package;
    EXPECT_TRUE(Has(lines, "Do servidor: S:\\olvaxen\\Esquemas.zip -> C:\\olvaxen\\Esquemas.zip"));
    // Not one package more came from the maker.
    EXPECT_EQ(PackagesFetched(server.server.Commands()), makerPackages);
    EXPECT_TRUE(Exists(station, "C:\\olvaxen\\exe\\olvaxen.exe"));
    // A workstation never writes the server's notes.
    EXPECT_FALSE(Exists(station, "C:\\olvaxen\\install\\SHA256SUMS-conferidos"));

    // Both computers have the same name here, so the workstation's result took the file.
    records = Results();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].role, "Estação");
    EXPECT_GT(records[0].FromServer(), 10);
    EXPECT_EQ(records[0].FromMaker(), 0);
    auto& files = server.Form().Os().files;
    EXPECT_TRUE(files.FileExists("C:\\olvaxen\\instalacoes\\index.html"));
    EXPECT_EQ(files.ReadFile("C:\\olvaxen\\instalacoes\\" + records[0].logCopy).Value(),
              station.Form().Os().files.ReadFile(records[0].savedLog).Value());
}

} // namespace
} // namespace olv::site
