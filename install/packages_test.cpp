// Package steps against a server that does not answer: every fetch fails, packages and
// files left by an earlier run are used.
#include "install/packages.h"
#include "install/steps.h"

#include "tests/support/ftp_server.h"
#include "tests/support/install_support.h"
#include "tests/support/test_archive.h"

#include <gtest/gtest.h>
#include <sstream>

namespace olv::install {
namespace {

using test::ContainsInOrder;
using Lines = std::vector<std::string>;

class PackagesTest : public ::testing::Test {
protected:
    void SetUp() override { CreateRootFolders(); }
    void CreateRootFolders() {
        for (const char* folder : {"C:\\OLVAXEN\\install", "C:\\OLVAXEN\\exe", "C:\\OLVAXEN\\tmp"})
            std::filesystem::create_directories(sandbox_.drives.Host(folder));
    }
    app::TForm1& Form() { return *sandbox_.form; }
    Lines Log() const { return sandbox_.LogLines(); }
    // The lines that report a file or folder missing after an extraction.
    Lines Missing() const {
        Lines found = test::LinesStartingWith(Log(), "*** Não Copiei ");
        for (auto& line : test::LinesStartingWith(Log(), "*** Não Criei "))
            found.push_back(line);
        return found;
    }
    test::FormSandbox sandbox_;
};

struct FailedFetch {
    int step;
    Lines lines; // what the step writes, in order, besides the transfer's own lines
};

void PrintTo(const FailedFetch& c, std::ostream* out) {
    *out << "step " << c.step;
}

class FailedFetchTest : public PackagesTest, public ::testing::WithParamInterface<FailedFetch> {};

TEST_P(FailedFetchTest, FailureLineThenVerificationOfWhatIsMissing) {
    PackagesOfStep(Form(), GetParam().step);
    EXPECT_TRUE(ContainsInOrder(Log(), GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedFetchTest,
    ::testing::Values(
        FailedFetch{6, {"*** Download rel11_total.zip  Não Concluído"}},
        FailedFetch{
            7, {"*** Download libs.zip  Não Concluído", "*** Download olvaxen\\install\\libs.zip  Não encontrado"}},
        FailedFetch{8,
                    {"*** olvaxen.zip Não Concluído", "*** Não Copiei C:\\olvaxen\\exe\\olvaxen.exe",
                     "*** Não Copiei C:\\olvaxen\\olvaxen.exe"}},
        FailedFetch{10,
                    {"*** Balcora.zip Não Concluído", "*** Não Copiei C:\\olvaxen\\exe\\Balcora.exe",
                     "*** Não Copiei C:\\olvaxen\\Balcora.exe"}},
        FailedFetch{12,
                    {"*** olvutil.zip Não Concluído", "*** Não Copiei C:\\olvaxen\\exe\\olvutil.exe",
                     "*** cnxcfg.zip Não Concluído", "*** Não Copiei C:\\olvaxen\\exe\\cnxcfg.exe",
                     "*** KorvBde.zip Não Concluído", "*** Não Copiei C:\\olvaxen\\KorvBde.exe"}},
        FailedFetch{13, {"*** enviarolvaxen.zip Não Concluído", "*** Não Copiei C:\\olvaxen\\exe\\enviarolvaxen.exe"}},
        FailedFetch{14, {"*** Não Concluído", "*** Não Criei C:\\olvaxen\\Imagens"}},
        FailedFetch{15, {"*** dtfpack.zip Não Concluído", "*** Não Criei C:\\olvaxen\\dtf"}},
        // The schema folder is made before the fetch, so it is there to verify.
        FailedFetch{16, {"*** Schemas Completo Não Concluído"}}),
    [](const auto& info) { return "Step" + std::to_string(info.param.step); });

TEST_F(PackagesTest, SchemaFolderIsMadeBeforeTheFetchAndReportsAreNotVerified) {
    PackagesOfStep(Form(), 16);
    EXPECT_TRUE(Missing().empty());
    EXPECT_TRUE(std::filesystem::is_directory(sandbox_.drives.Host("C:\\OLVAXEN\\Schemas")));

    PackagesOfStep(Form(), 6); // nothing to verify for the reports
    EXPECT_TRUE(Missing().empty());
}

TEST_F(PackagesTest, FilesLeftByAnEarlierInstallationPassTheVerification) {
    sandbox_.drives.WriteFile("C:\\olvaxen\\exe\\finora.exe", "x");
    sandbox_.drives.WriteFile("C:\\olvaxen\\FINORA.EXE", "x");
    std::filesystem::create_directories(sandbox_.drives.Host("C:\\olvaxen\\Imagens"));
    PackagesOfStep(Form(), 9);
    PackagesOfStep(Form(), 14);
    EXPECT_TRUE(ContainsInOrder(Log(), {"*** finora.zip Não Concluído", "*** Não Concluído"}));
    EXPECT_TRUE(Missing().empty());
}

TEST_F(PackagesTest, SchemaPackageIsFetchedBesideTheInstallFolder) {
    // Its folder is the installation folder itself, not the install folder.
    const auto row = std::find_if(PackageTable().begin(), PackageTable().end(),
                                  [](const Package& p) { return std::string(p.file) == "Esquemas.zip"; });
    ASSERT_NE(row, PackageTable().end());
    EXPECT_STREQ("olvaxen\\", row->fetchFolder);
    for (const Package& package : PackageTable()) {
        const std::string folder = package.fetchFolder;
        EXPECT_EQ('\\', folder.back()) << package.file;
    }
}

TEST_F(PackagesTest, LibrariesAreRegisteredWhetherOrNotTheyArrived) {
    const auto record = sandbox_.drives.Root() / "regsvr32.txt";
    const auto tool = sandbox_.drives.Root() / "regsvr32";
    test::WriteScript(tool, "printf '%s|' \"$@\" >> '" + record.string() + "'\necho >> '" + record.string() + "'");
    sandbox_.drives.settings.tools["REGSVR32.EXE"] = tool.string();
    sandbox_.Rebuild();

    LibrariesStep(Form());
    // Started one after the other without waiting: either may write first.
    ASSERT_TRUE(test::WaitForFile(record, 2));
    std::vector<std::string> calls;
    std::istringstream lines(test::ReadHostFile(record));
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    std::sort(calls.begin(), calls.end());
    // A host tool is given the host's paths.
    const std::string exe = sandbox_.drives.Host("C:\\OLVAXEN\\exe").string();
    EXPECT_EQ((Lines{exe + "/capicom.dll|/S|", exe + "/msxml5.dll|/S|"}), calls);
    EXPECT_TRUE(ContainsInOrder(
        Log(), {"*** Download libs.zip  Não Concluído", "*** Download olvaxen\\install\\libs.zip  Não encontrado"}));
}

TEST_F(PackagesTest, RegistrationsWithoutAToolOnThisHostAreSkippedQuietly) {
    sandbox_.drives.settings.tools["REGSVR32.EXE"] = "";
    sandbox_.Rebuild();
    LibrariesStep(Form());
    EXPECT_EQ("*** Download olvaxen\\install\\libs.zip  Não encontrado", Log().back());
}

// Ctrl+C while a package downloads ends the step there: the older package that an earlier run
// left is not extracted over the programs, and nothing is verified.
TEST(PackagesStopTest, AStopDuringTheDownloadEndsTheStepBeforeTheExtraction) {
    test::FtpServer server;
    test::FormSandbox sandbox;
    server.Configure(sandbox.drives.settings);
    server.Put("/www/olvaxen/publico/programas/olvaxen.zip", std::string(8 * 1024 * 1024, 'n'));
    server.PublishSums("/www/olvaxen/publico/programas");
    sandbox.Rebuild();
    std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\install"));
    test::WriteZip(sandbox.drives.Host("C:\\olvaxen\\install\\olvaxen.zip"), {{"olvaxen.exe", "anterior"}});
    struct StoppingHost : test::RecordingHost {
        model::FormModel* form = nullptr;
        // The stop comes once the data flows: the gauge has taken the file's size.
        void ProcessMessages() override {
            if (form->Gauge1.MaxValue() > 1000000)
                form->RequestStop("Ctrl+C");
        }
    } host;
    model::FormModel form(model::Services{sandbox.os->Services(), host, sandbox.drives.settings});
    host.form = &form;
    PackagesOfStep(form, 8);
    Lines lines;
    for (const auto& line : form.RichEdit1.log.Lines())
        lines.push_back(line.text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "*** olvaxen.zip Não Concluído");
    EXPECT_FALSE(std::filesystem::exists(sandbox.drives.Host("C:\\olvaxen\\exe\\olvaxen.exe")));
    EXPECT_FALSE(std::filesystem::exists(sandbox.drives.Host("C:\\olvaxen\\olvaxen.exe")));
}

} // namespace
} // namespace olv::install
