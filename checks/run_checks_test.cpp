// "Verificar antes" and the same checks at the start of "Instalar", against the real FTP
// fixture, real folders and real processes.
#include "checks/run_checks.h"

#include "install/run_lock.h"
#include "tests/support/ftp_server.h"
#include "tests/support/named_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

namespace olv::checks {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Each test owns a fresh form sandbox. Press returns only the log lines that one click added.
class RunChecksTest : public ::testing::Test {
protected:
    Lines Press(model::Button& button) {
        // The log size is counted before the click, so lines already written, such as those from
        // building the form, are left out of the result.
        const size_t before = sandbox_.form->RichEdit1.log.Size();
        button.Click();
        const Lines lines = sandbox_.LogLines();
        return Lines(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    }
    Lines Check() { return Press(sandbox_.form->BitBtn22); }
    Lines Install() { return Press(sandbox_.form->BitBtn1); }
    // rfind with position 0 only compares at the start, so this is a prefix test.
    static bool StartsWith(const std::string& line, const std::string& start) { return line.rfind(start, 0) == 0; }
    static bool HasStart(const Lines& lines, const std::string& start) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return StartsWith(l, start); });
    }
    // Every package the run would take, present in its fetch folder.
    void AllPackagesPresent() {
        // Steps 1 through 22 are listed so that PlannedPackages yields the package of every step.
        // Each gets a small valid zip in its fetch folder, so no package counts as missing.
        std::vector<int> every(22);
        std::iota(every.begin(), every.end(), 1);
        for (const auto& package : PlannedPackages("C:\\", every))
            sandbox_.drives.WriteFile(package.fetchFolder + package.file, test::ZipBytes({{"a.txt", "a"}}));
    }

    test::FormSandbox sandbox_;
};

TEST_F(RunChecksTest, AHealthyComputerGetsAnOkLineForEachCheckAndIsLeftAsItWas) {
    test::FtpServer server;
    // The fixture's settings are written before Rebuild, so the rebuilt form points at the running
    // FTP server.
    server.Configure(sandbox_.drives.settings);
    sandbox_.Rebuild();
    const Lines lines = Check();
    ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Verificando antes da instalação em C:\\");
    // Only the prefix is compared, because the amounts in parentheses depend on the host's disk.
    EXPECT_TRUE(StartsWith(lines[1], "Espaço em disco: Ok (")) << lines[1];
    EXPECT_EQ(lines[2], "Gravação em C:\\olvaxen\\: Ok");
    EXPECT_EQ(lines[3], "Servidor FTP 127.0.0.1: Ok");
    EXPECT_EQ(lines[4], "Programas do ERP em execução: nenhum, Ok");
    // The write test made the ERP's folder for itself and took it away again.
    EXPECT_FALSE(fs::exists(sandbox_.drives.Host("C:\\olvaxen")));
}

TEST_F(RunChecksTest, AnUnreachableServerWithNothingToInstallFromStopsTheRunBeforeAnythingIsTouched) {
    sandbox_.host.confirmAnswer = false;
    const Lines lines = Install();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(StartsWith(lines[0], "*** Servidor FTP 127.0.0.1 não respondeu (")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(") e faltam 16 pacote(s): cnxsetup.zip, rel11_total.zip, libs.zip, olvaxen.zip, "
                                   "...; verifique a conexão com a internet"))
        << lines[0];
    EXPECT_EQ(lines[1], "*** Instalação não iniciada.");
    ASSERT_EQ(sandbox_.host.questions.size(), 1u);
    // substr(4) drops the "*** " prefix, so the question repeats the blocking line without it.
    EXPECT_EQ(sandbox_.host.questions[0], lines[0].substr(4) + "\n\nContinuar mesmo assim?");
    EXPECT_TRUE(fs::is_empty(sandbox_.drives.Host("C:\\")));
    EXPECT_EQ(sandbox_.form->LastRunOutcome(), app::LastRun::Refused);
}

TEST_F(RunChecksTest, GoingOnDespiteTheChecksRunsTheInstallation) {
    // Answering yes makes the run start after the failed checks, and the run writes its own
    // connection errors.
    sandbox_.host.confirmAnswer = true;
    const Lines lines = Install();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(StartsWith(lines[0], "*** Servidor FTP 127.0.0.1 não respondeu (")) << lines[0];
    EXPECT_EQ(lines[1], "Continuando mesmo assim, como pedido.");
    EXPECT_TRUE(StartsWith(lines[2], "*Início: ")) << lines[2];
    // The run's own failure lines still come, as they always did.
    EXPECT_TRUE(HasStart(lines, "*** Erro Connect: ")) << ::testing::PrintToString(lines);
}

TEST_F(RunChecksTest, WarningsAreWrittenAndTheRunGoesOnWithoutAQuestion) {
    // With every package present, the unreachable server is only a warning, ending in "serão
    // usados os pacotes já presentes".
    AllPackagesPresent();
    sandbox_.form->CheckBox2.SetChecked(false); // no middleware setup: its driver must be there
    // A unique name keeps the running-programs check from matching an unrelated process on the
    // host.
    const std::string program = test::UniqueProgramName("olvrun");
    sandbox_.drives.WriteFile("C:\\olvaxen\\exe\\" + program, "MZ");
    // The program is named by a package present here.
    sandbox_.drives.WriteFile("C:\\olvaxen\\install\\olvaxen.zip", test::ZipBytes({{program, "MZ"}}));
    // The process stays alive until the end of the test, so both Check and Install see it running.
    test::NamedProcess running(sandbox_.drives.Root() / "bin", program);
    const Lines lines = Check();
    EXPECT_TRUE(HasStart(lines, "*** Servidor FTP 127.0.0.1 não respondeu (")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.ends_with("); serão usados os pacotes já presentes");
    }));
    EXPECT_TRUE(HasStart(lines, "*** Programas do ERP em execução: " + program + "; feche-os antes de instalar"));
    EXPECT_TRUE(HasStart(lines, "*** Driver ODBC CONNX32 não registrado; marque \"Executar cnx client\""));

    const Lines run = Install();
    // Warnings alone ask nothing, so the question list stays empty.
    EXPECT_TRUE(sandbox_.host.questions.empty()) << ::testing::PrintToString(sandbox_.host.questions);
    EXPECT_TRUE(HasStart(run, "*Início: ")) << ::testing::PrintToString(run);
    EXPECT_FALSE(HasStart(run, "Servidor FTP")) << "checks that pass write nothing in the run";
}

// Each case should block with its own line, be refused when the question is answered no, and ask
// exactly once.
TEST_F(RunChecksTest, ARootThatCannotBeWrittenOrADiskTooSmallBlocks) {
    struct Case {
        const char* what;
        std::function<void(test::FormSandbox&)> arrange;
        std::string blocking;
    };
    const Case cases[] = {
        {"unknown drive", [](test::FormSandbox& s) { s.form->Edit1.SetText("Q:\\"); },
         "*** Não consigo gravar em Q:\\olvaxen\\: "},
        {"a file where the folder goes",
         [](test::FormSandbox& s) { s.drives.WriteFile("C:\\olvaxen", "um arquivo, não uma pasta"); },
         "*** Não consigo gravar em C:\\olvaxen\\: "},
        {"a package larger than the disk",
         [](test::FormSandbox& s) {
             const auto free = s.os->Services().files.FreeSpace("C:\\");
             std::vector<test::TestEntry> entries;
             // The loop makes free / 0xFFFFFFFE + 2 entries, each declaring 0xFFFFFFFE bytes. For
             // 10 GiB free that is 2 + 2 = 4 entries, about 16 GiB in total, more than the disk
             // holds. With no known free space, no entry is made.
             for (std::uint64_t i = 0; free && i <= *free / 0xFFFFFFFEull + 1; ++i)
                 entries.push_back({"parte" + std::to_string(i) + ".bin", "p"});
             std::string bytes = test::ZipBytes(entries);
             // In the zip format, offset 24 of a central-directory record is the uncompressed
             // size, so only the declared sizes grow while the archive stays small.
             for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 1))
                 bytes.replace(at + 24, 4, "\xFE\xFF\xFF\xFF"); // each entry declares 4 GiB
             s.drives.WriteFile("C:\\olvaxen\\install\\olvaxen.zip", bytes);
         },
         "*** Espaço insuficiente em C:\\: "},
    };
    // A fresh sandbox and server for each case keeps one case's files from reaching the next.
    for (const auto& c : cases) {
        test::FormSandbox sandbox;
        test::FtpServer server;
        server.Configure(sandbox.drives.settings);
        sandbox.Rebuild();
        c.arrange(sandbox);
        sandbox.host.confirmAnswer = false;
        // The log is read whole rather than through Press, because this sandbox is not the
        // fixture's.
        sandbox.form->BitBtn1.Click();
        const Lines lines = sandbox.LogLines();
        EXPECT_TRUE(HasStart(lines, c.blocking)) << c.what << ::testing::PrintToString(lines);
        EXPECT_EQ(lines.back(), "*** Instalação não iniciada.") << c.what;
        EXPECT_EQ(sandbox.host.questions.size(), 1u) << c.what;
    }
}

// Another run holds the installation: the checks say that alone, and "Instalar" leaves the refusal
// to the run (its own line, no question), so the check of the root is not fooled by the lock.
TEST_F(RunChecksTest, AnInstallationAnotherRunHoldsIsSaidAloneAndTheRunRefusesIt) {
    fs::create_directories(sandbox_.drives.Host("C:\\OLVAXEN"));
    // The lock is held until the test ends, so both Check and Install run while another run holds
    // the installation.
    auto held = install::LockInstallation(*sandbox_.form, "C:\\");
    ASSERT_TRUE(held) << held.Message();
    const std::string busy = "*** Instalação em uso por outra execução do instalador (";

    const Lines lines = Check();
    // Exactly two lines, the heading and the busy line, show that no other check reports while the
    // lock is held.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(StartsWith(lines[1], busy)) << lines[1];

    const Lines run = Install();
    EXPECT_TRUE(sandbox_.host.questions.empty()) << ::testing::PrintToString(sandbox_.host.questions);
    EXPECT_EQ(sandbox_.form->LastRunOutcome(), app::LastRun::Busy);
    EXPECT_TRUE(HasStart(run, busy)) << ::testing::PrintToString(run);
    // The run refuses on its own, with outcome Busy, no question and no FTP check line.
    EXPECT_FALSE(HasStart(run, "*** Servidor FTP")) << ::testing::PrintToString(run);
}

// A workstation that takes packages from the site's server has somewhere to install from while the
// maker cannot be reached, when the server vouches for its copies; not when it does not, nor when
// the site's server is not a source (`[pacotes] do_servidor = não`).
TEST_F(RunChecksTest, TheSitesServerCountsAsASourceWhenItVouchesForItsCopies) {
    // fromServer sets whether the site's server is a package source. vouched decides whether a
    // SHA256SUMS-conferidos file sits beside the packages. blocks is the expected verdict.
    struct Case {
        const char* what;
        bool fromServer;
        bool vouched;
        bool blocks;
    };
    const Case cases[] = {
        {"server's copies, vouched for", true, true, false},
        {"server's copies, no sums noted", true, false, true},
        {"the site's server is no source", false, true, true},
    };
    for (const auto& c : cases) {
        test::FormSandbox sandbox;
        sandbox.drives.settings.packagesFromServer = c.fromServer;
        sandbox.Rebuild();
        // The second item makes the form a workstation, and Edit4 gives the server letter that
        // PlannedPackages below uses as S:\.
        sandbox.form->RadioGroup2.SetItemIndex(1); // "Estação"
        sandbox.form->Edit4.SetText("S:");
        std::vector<int> every(22);
        std::iota(every.begin(), every.end(), 1);
        // The lines are grouped by fetch folder, so each folder gets one sums file listing every
        // package it holds, one "sum  name" line each.
        std::map<std::string, std::string> sums; // by the server's folder
        for (const auto& package : PlannedPackages("S:\\", every)) {
            sandbox.drives.WriteFile(package.fetchFolder + package.file, test::ZipBytes({{"a.txt", "a"}}));
            sums[package.fetchFolder] += std::string(64, '0') + "  " + package.file + "\n";
        }
        for (const auto& [folder, text] : sums) {
            if (c.vouched)
                sandbox.drives.WriteFile(folder + "SHA256SUMS-conferidos", text);
        }
        sandbox.form->BitBtn22.Click();
        const Lines lines = sandbox.LogLines();
        // A blocking verdict is the unreachable-server line ending in the internet advice. When
        // the present packages are accepted, that line ends instead by saying they will be used.
        EXPECT_EQ(
            HasStart(lines, "*** Servidor FTP 127.0.0.1 não respondeu") &&
                std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.ends_with("; verifique a conexão com a internet"); }),
            c.blocks)
            << c.what << ::testing::PrintToString(lines);
    }
}

} // namespace
} // namespace olv::checks
