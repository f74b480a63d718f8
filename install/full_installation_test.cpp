// Whole installations against the maker's server fixture with the demo packages: the run's
// log line by line, and the files, shortcuts and driver it leaves.
#include "tests/support/install_support.h"
#include "tests/support/installation_fixture.h"
#include "tests/support/process_table.h"
#include "tests/support/shell_link_reader.h"

#include <gtest/gtest.h>

namespace olv::install {
namespace {

using Lines = std::vector<std::string>;
using test::Downloaded;
using test::Extracted;

const std::string kInstallers = "/www/olvaxen/publico/instaladores";
const std::string kPrograms = "/www/olvaxen/publico/programas";
const std::string kInstall = "C:\\olvaxen\\install\\";
const std::string kExe = "C:\\olvaxen\\exe\\";

void Append(Lines& lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// A package fetched into the install folder and extracted: the transfer's and the step's lines.
Lines Package(const std::string& ftpFolder, const std::string& file, const std::string& fetched,
              const Lines& extractions) {
    Lines lines{Downloaded(ftpFolder, file, kInstall), fetched};
    Append(lines, extractions);
    return lines;
}

Lines Program(const std::string& file, int entries, bool twice) {
    const std::string zip = kInstall + file;
    Lines extractions = Extracted(zip, kExe, entries);
    if (twice)
        Append(extractions, Extracted(zip, "C:\\olvaxen\\", entries));
    return Package(kPrograms, file, file + " Concluído", extractions);
}

// What steps 1 to 4 write, with every option, on a disk without older folders.
Lines UpToTheSetup() {
    Lines lines{"Pastas criadas.", Downloaded(kInstallers, "apoio.ico", "C:\\olvaxen\\imagens\\"),
                "Criei icone Chamar suporte.", Downloaded(kInstallers, "cnxsetup.zip", kInstall),
                "Download cnxsetup.zip Concluído"};
    Append(lines, Extracted(kInstall + "cnxsetup.zip", kInstall, 3));
    return lines;
}

// What steps 6 to 18 write, with every option, for a server's first installation; the older
// middleware folders c:\CONNX32 and c:\connx hold files.
Lines AfterTheSetup() {
    Lines lines = Package("/www/olvaxen/publico/relatorios", "rel11_total.zip", "Download rel11_total.zip Concluído",
                          Extracted(kInstall + "rel11_total.zip", "C:\\olvaxen\\rpt11\\", 5));
    Append(lines,
           Package(kInstallers, "libs.zip", "Download libs.zip Concluído", Extracted(kInstall + "libs.zip", kExe, 2)));
    for (const char* program : {"olvaxen.zip", "finora.zip", "Balcora.zip"})
        Append(lines, Program(program, 1, true));
    for (const char* program : {"vistrel.zip", "olvutil.zip", "cnxcfg.zip"})
        Append(lines, Program(program, 1, false));
    Append(lines, Package(kPrograms, "KorvBde.zip", "KorvBde.zip Concluído",
                          Extracted(kInstall + "KorvBde.zip", "C:\\olvaxen\\", 1)));
    Append(lines, Program("enviarolvaxen.zip", 1, false));
    Append(lines, Package("/www/olvaxen/publico/arquivos", "Figuras.zip", "Figuras.zip Concluído",
                          Extracted(kInstall + "Figuras.zip", "C:\\olvaxen\\Imagens\\", 2)));
    Append(lines, Package("/www/olvaxen/publico/utilitarios", "dtfpack.zip", "dtfpack.zip Concluído",
                          Extracted(kInstall + "dtfpack.zip", "C:\\olvaxen\\", 2)));
    lines.push_back(Downloaded("/www/olvaxen/publico/NFe", "Esquemas.zip", "C:\\olvaxen\\"));
    lines.push_back("Concluído Schemas Completo (NFe,CTe,MDf,Nfse ...");
    Append(lines, Extracted("C:\\olvaxen\\Esquemas.zip", "C:\\olvaxen\\Schemas", 4));
    lines.push_back("Movi pasta c:\\CONNX32 para C:\\olvaxen\\CONNX32");
    lines.push_back("Movi pasta c:\\connx para C:\\olvaxen\\connxold");
    Append(lines, Package(kInstallers, "cddgen.zip", "Download de cddgen.zip",
                          Extracted(kInstall + "cddgen.zip", "C:\\olvaxen\\connx\\UTILS", 1)));
    return lines;
}

// The lines from `first` on, as many as `expected` holds.
Lines Slice(const Lines& lines, size_t first, size_t count) {
    if (first >= lines.size())
        return {};
    return Lines(lines.begin() + first, lines.begin() + std::min(lines.size(), first + count));
}

bool Executable(const std::filesystem::path& file) {
    return std::filesystem::is_regular_file(file) &&
           (std::filesystem::status(file).permissions() & std::filesystem::perms::owner_exec) !=
               std::filesystem::perms::none;
}

class FullInstallationTest : public ::testing::Test {
protected:
    test::InstallationFixture run{{"--setup-seconds", "1"}};
};

TEST_F(FullInstallationTest, ServerFirstInstallationWithEveryOption) {
    run.drives.WriteFile("c:\\CONNX32\\connx.ini", "antigo");
    run.drives.WriteFile("c:\\connx\\dtvdat.cdd", "antigo");
    run.Form().BitBtn1Click();
    ASSERT_EQ(app::LastRun::Completed, run.Form().LastRunOutcome());

    Lines expected = UpToTheSetup();
    Append(expected, {"Aguarde instalação do cnxsetup... ", " Setup está fechado. ",
                      "WOW6432Node: ", "deve estar vazio: HKEY_LOCAL_MACHINE: ", "--> HKEY_CURRENT_USER: "});
    Append(expected, AfterTheSetup());
    const Lines log = run.LogLines();
    EXPECT_EQ(expected, Slice(log, 2, expected.size())); // after the start and identification lines
    // Nothing of this run failed, so no failure line anywhere.
    EXPECT_EQ(Lines{}, test::LinesStartingWith(log, "***"));
}

TEST_F(FullInstallationTest, ProgramsArriveRunnableWhereTheRunVerifiesThem) {
    run.Form().BitBtn1Click();
    const char* programs[] = {"exe\\olvaxen.exe",
                              "exe\\finora.exe",
                              "exe\\Balcora.exe",
                              "exe\\vistrel.exe",
                              "exe\\olvutil.exe",
                              "exe\\cnxcfg.exe",
                              "exe\\enviarolvaxen.exe",
                              "olvaxen.exe",
                              "finora.exe",
                              "Balcora.exe",
                              "KorvBde.exe",
                              "CONNX\\UTILS\\connxcdd32.exe",
                              "install\\cnxsetup\\setup.exe",
                              "dtf\\conversor.exe"};
    for (const char* program : programs)
        EXPECT_TRUE(Executable(run.drives.Host(std::string("C:\\OLVAXEN\\") + program))) << program;
    const char* files[] = {
        "exe\\capicom.dll",   "exe\\msxml5.dll",        "RPT11\\nfe_danfe.rpt",        "Imagens\\logo.png",
        "Imagens\\apoio.ico", "Schemas\\nfe_v4.00.xsd", "install\\cnxsetup\\setup.iss"};
    for (const char* file : files)
        EXPECT_TRUE(std::filesystem::is_regular_file(run.drives.Host(std::string("C:\\OLVAXEN\\") + file))) << file;

    // A program starts and answers as itself.
    const auto output = run.drives.Root() / "saida.txt";
    const std::string command =
        "'" + run.drives.Host("C:\\OLVAXEN\\exe\\finora.exe").string() + "' a > '" + output.string() + "'";
    ASSERT_EQ(0, std::system(command.c_str()));
    EXPECT_EQ("Olvaxen Financeiro (demonstração)\n  a\n", test::ReadHostFile(output));
}

TEST_F(FullInstallationTest, MiddlewareSetupRegisteredItsDriver) {
    run.Form().BitBtn1Click();
    const std::string drivers = test::ReadHostFile(run.odbc.DriversIni());
    EXPECT_NE(std::string::npos, drivers.find("[CONNX32]")) << drivers;
    EXPECT_NE(std::string::npos, drivers.find("Driver=" + test::SqliteOdbcDriver())) << drivers;
    const auto library = run.drives.Host("C:\\OLVAXEN\\install\\cnxsetup\\libolv_connx_setup.so");
    EXPECT_NE(std::string::npos, drivers.find("Setup=" + library.string())) << drivers;
    // The wait saw this run's setup end; setups of other runs are no concern of this one.
    const auto setup = run.drives.Host("C:\\OLVAXEN\\install\\cnxsetup\\setup.exe");
    ASSERT_TRUE(std::filesystem::exists(setup));
    EXPECT_FALSE(test::ProgramRunning(setup));
}

TEST_F(FullInstallationTest, ShortcutsOnTheDesktopAndInSendTo) {
    run.Form().BitBtn1Click();
    const struct {
        const char* link;
        const char* label;
        const char* target;
    } links[] = {
        {"Desktop\\OLVAXEN Chamar Suporte.lnk", "Environment variables location", nullptr},
        {"Desktop\\Olvaxen Geral.LNK", "Local path", "C:\\olvaxen\\exe\\olvaxen.exe"},
        {"Desktop\\Olvaxen Financeiro.LNK", "Local path", "C:\\olvaxen\\exe\\finora.exe"},
        {"Desktop\\Frente de Caixa.LNK", "Local path", "C:\\olvaxen\\exe\\balcora.exe"},
        {"SendTo\\Enviar para Olvaxen.LNK", "Local path", "C:\\olvaxen\\exe\\enviarolvaxen.exe"},
    };
    for (const auto& link : links) {
        auto info = test::LnkInfo(run.drives.Host(std::string("C:\\Users\\tecnico\\") + link.link));
        EXPECT_EQ(link.target ? link.target : run.drives.settings.supportChatUrl, info[link.label]) << link.link;
        if (link.target) {
            EXPECT_EQ(kExe, info["Working directory"]) << link.link;
        }
    }
    EXPECT_EQ(
        "C:\\OLVAXEN\\imagens\\apoio.ico",
        test::LnkInfo(run.drives.Host("C:\\Users\\tecnico\\Desktop\\OLVAXEN Chamar Suporte.lnk"))["Icon location"]);
}

TEST_F(FullInstallationTest, SecondRunFindsTheSupportIconAndMakesTheShortcutsAgain) {
    run.Form().BitBtn1Click();
    const size_t firstRun = run.LogLines().size();
    std::filesystem::remove(run.drives.Host("C:\\Users\\tecnico\\Desktop\\OLVAXEN Chamar Suporte.lnk"));
    std::filesystem::remove(run.drives.Host("C:\\Users\\tecnico\\Desktop\\Olvaxen Geral.LNK"));
    run.Form().BitBtn1Click();

    const Lines second = Slice(run.LogLines(), firstRun, run.LogLines().size());
    EXPECT_EQ(0,
              std::count(second.begin(), second.end(), Downloaded(kInstallers, "apoio.ico", "C:\\olvaxen\\imagens\\")));
    EXPECT_EQ(1, std::count(second.begin(), second.end(), "Criei icone Chamar suporte."));
    for (const char* link : {"OLVAXEN Chamar Suporte.lnk", "Olvaxen Geral.LNK"})
        EXPECT_TRUE(std::filesystem::exists(run.drives.Host(std::string("C:\\Users\\tecnico\\Desktop\\") + link)));
}

TEST_F(FullInstallationTest, WorkstationWithoutProgramsStillGetsTheGeneralShortcut) {
    run.Form().RadioGroup2.SetItemIndex(1); // "Estação"
    run.Form().CheckBox5.SetChecked(false); // no main program package
    run.Form().BitBtn1Click();

    const Lines log = run.LogLines();
    for (const char* absent : {"/rel11_total.zip", "/olvaxen.zip"}) {
        EXPECT_EQ(log.end(),
                  std::find_if(log.begin(), log.end(),
                               [&](const std::string& line) { return line.find(absent) != std::string::npos; }))
            << absent;
    }
    EXPECT_FALSE(std::filesystem::exists(run.drives.Host("C:\\OLVAXEN\\exe\\olvaxen.exe")));
    auto info = test::LnkInfo(run.drives.Host("C:\\Users\\tecnico\\Desktop\\Olvaxen Geral.LNK"));
    EXPECT_EQ("C:\\olvaxen\\exe\\olvaxen.exe", info["Local path"]);
}

TEST_F(FullInstallationTest, ClientPackageLeftByAnEarlierRunIsSetUpWithoutADownload) {
    std::filesystem::create_directories(run.drives.Host("C:\\OLVAXEN\\install"));
    std::filesystem::copy_file(run.Package("instaladores", "cnxsetup.zip"),
                               run.drives.Host("C:\\OLVAXEN\\install\\cnxsetup.zip"));
    run.Form().CheckBox1.SetChecked(false); // "Download cnx"
    run.Form().BitBtn1Click();

    Lines expected{"Criei icone Chamar suporte."};
    Append(expected, Extracted(kInstall + "cnxsetup.zip", kInstall, 3));
    Append(expected, {"Aguarde instalação do cnxsetup... ", " Setup está fechado. "});
    const Lines log = run.LogLines();
    const size_t first = std::find(log.begin(), log.end(), expected.front()) - log.begin();
    EXPECT_EQ(expected, Slice(log, first, expected.size()));
    EXPECT_NE(std::string::npos, test::ReadHostFile(run.odbc.DriversIni()).find("[CONNX32]"));
}

} // namespace
} // namespace olv::install
