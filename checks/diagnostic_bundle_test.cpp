/*
 * Drives the diagnostic bundle end to end by clicking the form's BitBtn25 in a sandboxed
 * installation, with a fixed clock and a local FTP server. The fixture puts a known password in
 * every file the bundle reads: run logs, both settings files, the program's own settings and an
 * ODBC data source. The tests check that neither the saved zip nor any extracted entry holds a
 * secret, that only the three newest logs are kept, and that the uploaded copy equals the saved
 * bytes. They also check that an unreachable server leaves the bundle on disk, and that an empty
 * installation still yields a resumo.txt listing what was missing.
 */
#include "checks/diagnostic_bundle.h"

#include "platform/zip_reader.h"
#include "tests/support/ftp_server.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_clock.h"
#include "tests/support/zip_contract.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace olv::checks {
namespace {

namespace fs = std::filesystem;

constexpr char kMailPassword[] = "notas-secretas";
constexpr char kStationPassword[] = "outra-senha-da-estacao";
constexpr char kOdbcPassword[] = "odbc-senha-do-banco";

// An installation whose every file holds a password somewhere, and the maker's server.
class DiagnosticBundleTest : public ::testing::Test {
protected:
    DiagnosticBundleTest() {
        // The fixed time gives the stamp "26-12-17 101542" that BundleName below expects.
        clock_.now = {2026, 12, 17, 10, 15, 42, 0};
        auto& drives = sandbox_.drives;
        server_.Configure(drives.settings);
        drives.settings.templates["senha_notas"] = kMailPassword;
        drives.settings.sourceFile = (drives.Root() / "instalador.ini").string();
        // The program's settings file holds the FTP password, so instalador.ini must come out
        // masked.
        std::ofstream(drives.settings.sourceFile)
            << "[ftp]\nhost=127.0.0.1\nsenha=" << test::FtpServer::kPassword << "\n";
        drives.WriteFile("C:\\olvaxen\\config.ini", std::string("[NOTAS]\nsenha_notas=") + kMailPassword + "\n");
        drives.WriteFile("C:\\olvaxen\\exe\\estacao.ini",
                         std::string("EMAIL_SMTP=smtp.x|EMAIL_PASS=") + kStationPassword + "|\n");
        // Four logs a day apart, so the oldest (the 14th) must be the one left out.
        for (const char* log :
             {"f26-12-14 090000.txt", "f26-12-15 090000.txt", "f26-12-16 090000.txt", "f26-12-17 090000.txt"})
            drives.WriteFile(std::string("C:\\olvaxen\\tmp\\") + log,
                             std::string("Log de ") + log + " com " + test::FtpServer::kPassword + "\n");
        // Appends a DTVDAT section with a PWD to the sandbox's user ODBC file, so the summary's
        // ODBC lines must show that password masked.
        std::ofstream(drives.Root() / "odbc" / "user_odbc.ini", std::ios::app)
            << "[DTVDAT]\nDriver=CONNX32\nDATADICTIONARY=C:\\olvaxen\\dat\\dtvdat_c.cdd\nUID=adm\nPWD=" << kOdbcPassword
            << "\n";
        sandbox_.UseClock(clock_);
    }

    std::string BundleName() const {
        // Uses the sandbox's computer name unchanged, so it assumes the name holds no character
        // BundleName replaces.
        return "diagnostico " + sandbox_.os->Services().system.ComputerName() + " 26-12-17 101542.zip";
    }
    std::string Bundle() const { return "C:\\olvaxen\\tmp\\" + BundleName(); }

    std::vector<std::string> Secrets() const {
        return {test::FtpServer::kPassword, kMailPassword, kStationPassword, kOdbcPassword};
    }

    // The bundle's entries by name, extracted with the program's own reader.
    std::map<std::string, std::string> Entries(const fs::path& zip) const {
        // Reads with the program's own zip reader, so the test covers the writer and reader
        // agreeing.
        auto opened = platform::MakeZipReader()->Open(zip.string());
        EXPECT_TRUE(opened) << opened.Message();
        std::map<std::string, std::string> entries;
        if (!opened)
            return entries;
        const fs::path out = sandbox_.drives.Root() / "aberto";
        fs::create_directories(out);
        for (size_t i = 0; i < opened.Value()->Entries().size(); ++i) {
            // Every entry is extracted to the same "entrada" file and read before the next
            // overwrites it.
            EXPECT_TRUE(opened.Value()->Extract(i, out.string(), "entrada", {}));
            entries[opened.Value()->Entries()[i].name] = test::ReadLocal(out / "entrada");
        }
        return entries;
    }

    test::FtpServer server_;
    test::TestClock clock_;
    test::FormSandbox sandbox_;
};

TEST_F(DiagnosticBundleTest, HoldsWhatSupportAsksForWithEveryPasswordMaskedAndIsUploaded) {
    sandbox_.form->BitBtn25.Click();
    const auto log = sandbox_.LogLines();
    ASSERT_FALSE(log.empty());
    // The save message comes before any upload line, so it is the first logged line.
    EXPECT_EQ(log.front(), "Pacote de diagnóstico gravado em " + Bundle());
    EXPECT_EQ(log.back(), "Pacote de diagnóstico enviado para 127.0.0.1/www/olvaxen/instalacoes/" + BundleName());

    const fs::path zip = sandbox_.drives.Host(Bundle());
    const std::string bytes = test::ReadLocal(zip);
    // The secrets are searched for in the raw zip bytes as well as in each extracted entry.
    for (const auto& secret : Secrets())
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    const auto entries = Entries(zip);
    std::vector<std::string> names;
    for (const auto& [name, content] : entries) {
        names.push_back(name);
        for (const auto& secret : Secrets())
            EXPECT_EQ(content.find(secret), std::string::npos) << name << " holds " << secret;
    }
    // The three newest logs only.
    EXPECT_EQ(names,
              (std::vector<std::string>{"config.ini", "estacao.ini", "instalador.ini", "logs/f26-12-15 090000.txt",
                                        "logs/f26-12-16 090000.txt", "logs/f26-12-17 090000.txt", "resumo.txt"}));
    EXPECT_EQ(entries.at("config.ini"), "[NOTAS]\nsenha_notas=****\n");
    EXPECT_EQ(entries.at("estacao.ini"), "EMAIL_SMTP=smtp.x|EMAIL_PASS=****|\n");
    EXPECT_EQ(entries.at("logs/f26-12-17 090000.txt"), "Log de f26-12-17 090000.txt com ****\n");
    const std::string& summary = entries.at("resumo.txt");
    // These are substrings of the summary, so lines between them, such as the exact free space,
    // may vary.
    for (const char* expected : {"Versão do instalador: 7-3-24\n", "Computador: ", "Espaço livre: ",
                                 "--> HKEY_CURRENT_USER: C:\\olvaxen\\dat\\dtvdat_c.cdd\n", "  Driver=CONNX32\n",
                                 "  PWD=****\n", "Programas do ERP em execução:\n  nenhum\n"})
        EXPECT_NE(summary.find(expected), std::string::npos) << expected << "\n" << summary;

    // The server's copy must equal the saved file byte for byte.
    EXPECT_EQ(server_.Read("/www/olvaxen/instalacoes/" + BundleName()), bytes);
}

TEST_F(DiagnosticBundleTest, AnUnreachableServerLeavesTheBundleOnDiskAndSaysWhereItIs) {
    // Port 1 makes the upload fail while the save still succeeds.
    sandbox_.drives.settings.ftpPort = 1; // nothing listens there
    // UseClock is called again after the port changes, as the constructor calls it after its
    // setup.
    sandbox_.UseClock(clock_);
    sandbox_.form->BitBtn25.Click();
    const auto log = sandbox_.LogLines();
    ASSERT_FALSE(log.empty());
    // The failure line names the local path so the file can be sent by hand.
    EXPECT_EQ(log.back(), std::string("*** Não enviei o pacote de diagnóstico para "
                                      "127.0.0.1/www/olvaxen/instalacoes; envie o arquivo ") +
                              Bundle() + " ao suporte");
    EXPECT_TRUE(fs::exists(sandbox_.drives.Host(Bundle())));
}

TEST_F(DiagnosticBundleTest, AnInstallationWithNothingYetStillGivesABundleThatSaysWhatIsMissing) {
    // Removing the whole tree leaves no logs or settings files; MakeFolders recreates the log
    // folder so the bundle can still be saved.
    fs::remove_all(sandbox_.drives.Host("C:\\olvaxen"));
    sandbox_.form->BitBtn25.Click();
    const auto entries = Entries(sandbox_.drives.Host(Bundle()));
    ASSERT_TRUE(entries.contains("resumo.txt"));
    // With no logs, config.ini is the first file tried, so it heads the missing list.
    EXPECT_NE(entries.at("resumo.txt").find("Não incluídos:\nconfig.ini: C:\\olvaxen\\config.ini: "), std::string::npos)
        << entries.at("resumo.txt");
}

} // namespace
} // namespace olv::checks
