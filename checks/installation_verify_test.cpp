// "Verificar instalação" and "Reparar" on real packages and real installed files.
#include "checks/installation_verify.h"

#include "install/run_lock.h"
#include "platform/sha256.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/ftp_server.h"
#include "tests/support/named_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/sync_calls.h"
#include "tests/support/test_archive.h"
#include "tests/support/zip_contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace olv::checks {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// These are Windows paths on the sandbox's drives; drives().Host gives the host path wherever the
// test calls std::filesystem itself.
constexpr char kPrograms[] = "C:\\olvaxen\\install\\olvaxen.zip";
constexpr char kPictures[] = "C:\\olvaxen\\install\\Figuras.zip";

// olvaxen.zip goes into olvaxen\exe\ and again into olvaxen\; Figuras.zip into olvaxen\Imagens\.
class InstallationCheckTest : public ::testing::Test {
protected:
    // Each test starts from a healthy installation: both zips written and every file entry except
    // estacao.ini already extracted into each destination, so a test only spoils what it means to
    // check.
    InstallationCheckTest() {
        // Of five entries, the folder libs/ and estacao.ini are never compared. That leaves 3
        // files per destination, and 6 for olvaxen.zip's two destinations.
        programs_ = {
            {"olvaxen.exe", "MZ programa principal"},
            {"libs/", ""},
            {"libs/olvlib.dll", std::string(3000, 'd'), false, 0100644, 8},
            {"leiame.txt", "versão 7"},
            {"estacao.ini", "modelo da estação"}, // a settings file: never verified
        };
        pictures_ = {{"logo.bmp", "BM imagem"}, {"fundo/tela.bmp", "BM fundo"}};
        Publish(kPrograms, programs_, {"C:\\olvaxen\\exe\\", "C:\\olvaxen\\"});
        Publish(kPictures, pictures_, {"C:\\olvaxen\\Imagens\\"});
    }

    // The package in the install folder and its files where a run extracts them.
    void Publish(const std::string& zip, const std::vector<test::TestEntry>& entries,
                 const std::vector<std::string>& destinations) {
        // The install folder may not exist in a fresh sandbox, and the zip cannot be written until
        // it does.
        fs::create_directories(drives().Host(zip).parent_path());
        test::WriteZip(drives().Host(zip), entries);
        for (const auto& destination : destinations) {
            for (const auto& entry : entries) {
                // Folder entries end in '/' and make no file. estacao.ini is not written, just as
                // the verify never looks at it.
                if (!entry.name.ends_with("/") && entry.name != "estacao.ini")
                    drives().WriteFile(destination + Windows(entry.name), entry.data);
            }
        }
    }
    // Zip names use '/', Windows paths '\': fundo/tela.bmp lands as fundo\tela.bmp below its
    // destination.
    static std::string Windows(std::string name) {
        std::replace(name.begin(), name.end(), '/', '\\');
        return name;
    }
    test::TempDriveMap& drives() { return sandbox_.drives; }
    // The log's size before the click is the index of the first new line, so only the lines this
    // click adds are returned, and those of earlier presses are dropped.
    Lines Press(model::Button& button) {
        const size_t before = sandbox_.form->RichEdit1.log.Size();
        button.Click();
        Lines lines = sandbox_.LogLines();
        return Lines(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    }
    Lines Verify() { return Press(sandbox_.form->BitBtn23); }
    Lines Repair() { return Press(sandbox_.form->BitBtn24); }
    // Whole-line match, for tests that look for one line among many rather than the full list.
    static bool Has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::vector<test::TestEntry> programs_;
    std::vector<test::TestEntry> pictures_;
    test::FormSandbox sandbox_;
};

// Counts are files compared across all destinations: 3 × 2 = 6 for olvaxen.zip, 2 × 1 = 2 for
// Figuras.zip, 8 in the summary.
TEST_F(InstallationCheckTest, AHealthyInstallationIsOkPackageByPackage) {
    EXPECT_EQ(Verify(), (Lines{
                            "Verificando a instalação em C:\\",
                            "olvaxen.zip: Ok (6 arquivos)",
                            "Figuras.zip: Ok (2 arquivos)",
                            "Verificação concluída: 2 pacotes, 8 arquivos, tudo Ok",
                        }));
}

TEST_F(InstallationCheckTest, EachKindOfDamageIsNamedAndTheRestGoesOn) {
    // "versão 8" has the same length as "versão 7", so only the CRC tells them apart.
    drives().WriteFile("C:\\olvaxen\\exe\\leiame.txt", "versão 8");              // same size, other bytes
    // 2999 bytes against the entry's 3000: the size alone shows the difference.
    drives().WriteFile("C:\\olvaxen\\libs\\olvlib.dll", std::string(2999, 'd')); // cut short
    // The exe copy removed: the run's one missing file.
    fs::remove(drives().Host("C:\\olvaxen\\exe\\olvaxen.exe"));
    fs::remove(drives().Host("C:\\olvaxen\\Imagens\\logo.bmp"));
    // A real folder in logo.bmp's place.
    fs::create_directory(drives().Host("C:\\olvaxen\\Imagens\\logo.bmp"));
    // A link to a folder where the file was: a folder as far as any program can tell.
    fs::remove(drives().Host("C:\\olvaxen\\leiame.txt"));
    fs::create_directory_symlink(drives().Root(), drives().Host("C:\\olvaxen\\leiame.txt"));
    // The settings files are the site's: a changed one is not a difference.
    drives().WriteFile("C:\\olvaxen\\exe\\estacao.ini", "a estação deste computador");

    // A folder gets its own line ahead of its package's line and counts among the different files.
    // The summary adds missing and different: 1 + 3 in olvaxen.zip plus 1 in Figuras.zip makes 5.
    EXPECT_EQ(Verify(), (Lines{
                            "Verificando a instalação em C:\\",
                            "*** C:\\olvaxen\\leiame.txt: é uma pasta; o pacote tem ali um arquivo",
                            "*** olvaxen.zip: 1 arquivo faltando, 3 diferentes de 6: olvaxen\\exe\\olvaxen.exe, "
                            "olvaxen\\exe\\leiame.txt, olvaxen\\libs\\olvlib.dll, ...",
                            "*** C:\\olvaxen\\Imagens\\logo.bmp: é uma pasta; o pacote tem ali um arquivo",
                            "*** Figuras.zip: 0 arquivos faltando, 1 diferente de 2: olvaxen\\Imagens\\logo.bmp",
                            "*** Verificação concluída: 2 pacotes, 8 arquivos; 5 arquivos com diferença, 0 pacotes "
                            "danificados",
                        }));
}

// Names are matched as Windows matches them: a file or folder spelt in other case is the same
// one, compared by its content.
TEST_F(InstallationCheckTest, FilesAndFoldersInOtherCaseAreTheSameOnes) {
    fs::rename(drives().Host("C:\\olvaxen\\exe\\olvaxen.exe"), drives().Host("C:\\olvaxen\\exe") / "OLVAXEN.EXE");
    // A whole folder renamed: olvlib.dll below it must still be found and match.
    fs::rename(drives().Host("C:\\olvaxen\\libs"), drives().Host("C:\\olvaxen") / "LIBS");
    EXPECT_EQ(Verify().back(), "Verificação concluída: 2 pacotes, 8 arquivos, tudo Ok");

    // Written through the upper-case name, yet the difference is reported under the package's
    // spelling.
    drives().WriteFile("C:\\olvaxen\\exe\\OLVAXEN.EXE", "MZ programa estragado");
    EXPECT_EQ(Verify()[1], "*** olvaxen.zip: 0 arquivos faltando, 1 diferente de 6: olvaxen\\exe\\olvaxen.exe");
}

TEST_F(InstallationCheckTest, ADamagedPackageIsBlamedInsteadOfTheInstalledFiles) {
    // what labels a failing case, and damage spoils the clean zip bytes in place.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Halving the zip cuts off its directory at the end, so it does not open. The flipped byte
    // leaves it opening, and the damage shows only when that entry is extracted.
    const Case cases[] = {
        {"truncated", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        // The first entry's stored data, one byte changed: its CRC no longer matches.
        {"bad CRC", [](std::string& bytes) { bytes[30 + std::string("olvaxen.exe").size()] ^= 0x20; }},
    };
    // Each case starts again from clean zip bytes, so the second does not build on the first.
    for (const auto& c : cases) {
        std::string bytes = test::ZipBytes(programs_);
        c.damage(bytes);
        drives().WriteFile(kPrograms, bytes);
        // olvaxen.exe is made different in both cases. Only an entry whose file differs is
        // extracted again, and that is where a bad CRC shows.
        drives().WriteFile("C:\\olvaxen\\exe\\olvaxen.exe", "MZ outro programa!!!!");
        const Lines lines = Verify();
        // Heading, the damage line, Figuras.zip's Ok and the summary. The different olvaxen.exe is
        // not listed, because the package is blamed instead.
        ASSERT_EQ(lines.size(), 4u) << c.what;
        // rfind at position 0 returning 0 is a starts-with test.
        EXPECT_EQ(lines[1].rfind("*** olvaxen.zip: o pacote está danificado (", 0), 0u) << c.what << lines[1];
        EXPECT_TRUE(lines[1].ends_with("); \"Reparar\" o baixa de novo")) << lines[1];
        EXPECT_TRUE(lines[3].ends_with("; 0 arquivos com diferença, 1 pacote danificado")) << c.what << lines[3];
    }
}

// With no zip present, the run stops after the heading and writes no summary line.
TEST_F(InstallationCheckTest, NoPackageAtAllIsSaid) {
    fs::remove_all(drives().Host("C:\\olvaxen\\install"));
    EXPECT_EQ(Verify(), (Lines{"Verificando a instalação em C:\\",
                               "*** Nenhum pacote do ERP em C:\\olvaxen\\install\\: nada a verificar"}));
}

// One file changed and one removed: only these two may be written, while the changed settings file
// and the matching olvaxen.exe stay as they are.
TEST_F(InstallationCheckTest, RepairBringsBackOnlyWhatDiffers) {
    drives().WriteFile("C:\\olvaxen\\exe\\leiame.txt", "versão 8");
    fs::remove(drives().Host("C:\\olvaxen\\libs\\olvlib.dll"));
    drives().WriteFile("C:\\olvaxen\\exe\\estacao.ini", "a estação deste computador");
    const fs::path untouched = drives().Host("C:\\olvaxen\\exe\\olvaxen.exe");
    // An hour back, so that any rewrite of a matching file would show in its time.
    const auto stamp = fs::last_write_time(untouched) - std::chrono::hours(1);
    fs::last_write_time(untouched, stamp);

    const Lines lines = Repair();
    EXPECT_TRUE(Has(lines, "olvaxen.zip: 2 arquivo(s) restaurado(s)")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "Reparo concluído: 2 arquivo(s) restaurado(s), 0 pacote(s) baixado(s) de novo"));
    EXPECT_EQ(drives().ReadFile("C:\\olvaxen\\exe\\leiame.txt"), "versão 7");
    EXPECT_EQ(drives().ReadFile("C:\\olvaxen\\libs\\olvlib.dll"), std::string(3000, 'd'));
    EXPECT_EQ(drives().ReadFile("C:\\olvaxen\\exe\\estacao.ini"), "a estação deste computador");
    EXPECT_EQ(fs::last_write_time(untouched), stamp);
    // "Reg. DTVDAT", pressed by the repair, works under the repair's own lock.
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("*** Instalação em uso");
    })) << ::testing::PrintToString(lines);
    // A verify after the repair finds everything whole again.
    EXPECT_EQ(Verify().back(), "Verificação concluída: 2 pacotes, 8 arquivos, tudo Ok");
}

// A restored file reaches the disk before it takes the damaged one's name: a power cut leaves
// the one or the other whole.
TEST_F(InstallationCheckTest, ARestoredFileIsOnTheDiskBeforeItReplacesTheDamagedOne) {
    // Two files to restore, so the flush-before-rename order is checked for each.
    drives().WriteFile("C:\\olvaxen\\exe\\leiame.txt", "versão 8");
    drives().WriteFile("C:\\olvaxen\\libs\\olvlib.dll", "estragado");
    // Calls are noted from here until Stop, so `seen` holds only the repair's.
    test::SyncCalls noted;
    const Lines lines = Repair();
    const auto seen = noted.Stop();
    EXPECT_TRUE(Has(lines, "olvaxen.zip: 2 arquivo(s) restaurado(s)")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(test::FlushedBeforeNamed(seen, "leiame.txt")) << ::testing::PrintToString(seen);
    EXPECT_TRUE(test::FlushedBeforeNamed(seen, "olvlib.dll")) << ::testing::PrintToString(seen);
}

// Another run holds the installation: "Reparar" writes nothing and says who holds it.
TEST_F(InstallationCheckTest, ARepairWaitsForNoRunAndTouchesNothingWhileAnotherHoldsTheInstallation) {
    drives().WriteFile("C:\\olvaxen\\exe\\leiame.txt", "versão 8");
    // The lock is taken before the repair, as another run would take it, so the repair finds the
    // installation in use.
    auto held = install::LockInstallation(*sandbox_.form, "C:\\");
    ASSERT_TRUE(held) << held.Message();
    const Lines lines = Repair();
    // A single line: the repair stops before any package, and leiame.txt keeps the damaged text.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("*** Instalação em uso por outra execução do instalador (")) << lines[0];
    EXPECT_EQ(drives().ReadFile("C:\\olvaxen\\exe\\leiame.txt"), "versão 8");
}

TEST_F(InstallationCheckTest, ADamagedPackageIsFetchedAgainBeforeTheRepair) {
    test::FtpServer server;
    // The server's settings go into the drive's settings, and the sandbox is rebuilt so that the
    // form reads them.
    server.Configure(drives().settings);
    server.Put("/www/olvaxen/publico/programas/olvaxen.zip", test::ZipBytes(programs_));
    sandbox_.Rebuild();
    std::string bytes = test::ZipBytes(programs_);
    // The last 30 bytes go, cutting the zip's end where its directory lies. The package is then
    // damaged and must be fetched before the different file can be restored.
    bytes.resize(bytes.size() - 30);
    drives().WriteFile(kPrograms, bytes);
    drives().WriteFile("C:\\olvaxen\\exe\\olvaxen.exe", "MZ estragado");

    const Lines lines = Repair();
    EXPECT_TRUE(Has(lines, "olvaxen.zip: 1 arquivo(s) restaurado(s)")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "Reparo concluído: 1 arquivo(s) restaurado(s), 1 pacote(s) baixado(s) de novo"));
    EXPECT_EQ(drives().ReadFile("C:\\olvaxen\\exe\\olvaxen.exe"), "MZ programa principal");
    // The fetched copy replaces the damaged zip byte for byte.
    EXPECT_EQ(test::ReadLocal(drives().Host(kPrograms)), test::ZipBytes(programs_));
}

// A workstation that takes packages from the site's server repairs from the server's copy when
// the maker cannot be reached: the copy the server checked on arrival.
TEST_F(InstallationCheckTest, AWorkstationRepairsFromTheSitesServerWhenTheMakerCannotBeReached) {
    sandbox_.form->RadioGroup2.SetItemIndex(1); // "Estação"
    // The server's drive S: holds the good copy and the list of checked sums. No FTP server is set
    // up, so the maker cannot be reached.
    sandbox_.form->Edit4.SetText("S:");
    const std::string good = test::ZipBytes(programs_);
    drives().WriteFile("S:\\olvaxen\\install\\olvaxen.zip", good);
    platform::Sha256 hash;
    hash.Add(good.data(), good.size());
    // The sums line is the copy's SHA-256 in hex, two blanks and the file name, in the format
    // sha256sum writes.
    drives().WriteFile("S:\\olvaxen\\install\\SHA256SUMS-conferidos", hash.HexDigest() + "  olvaxen.zip\n");
    // The local zip is 30 bytes short of the good one, so it is damaged.
    drives().WriteFile(kPrograms, good.substr(0, good.size() - 30));
    drives().WriteFile("C:\\olvaxen\\exe\\olvaxen.exe", "MZ estragado");

    const Lines lines = Repair();
    EXPECT_TRUE(Has(lines, "Do servidor: S:\\olvaxen\\install\\olvaxen.zip -> C:\\olvaxen\\install\\olvaxen.zip"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "olvaxen.zip: 1 arquivo(s) restaurado(s)")) << ::testing::PrintToString(lines);
    EXPECT_EQ(drives().ReadFile("C:\\olvaxen\\exe\\olvaxen.exe"), "MZ programa principal");
}

TEST_F(InstallationCheckTest, ADiskThatFillsDuringTheRepairLeavesTheOlderFileWhole) {
    // 1000 bytes tell the older file apart from the package's 3000 and from any partial write.
    const std::string older(1000, 'o');
    drives().WriteFile("C:\\olvaxen\\libs\\olvlib.dll", older);
    Lines lines;
    {
        test::FileSizeLimit full(2000); // the package's 3,000 bytes do not fit
        lines = Repair();
    }
    EXPECT_TRUE(Has(lines, "*** olvaxen.zip: 1 arquivo(s) não restaurado(s), o anterior ficou como estava: "
                           "olvaxen\\libs\\olvlib.dll"))
        << ::testing::PrintToString(lines);
    // The limit stopped the new copy, and the older 1000 bytes are still whole.
    EXPECT_EQ(drives().ReadFile("C:\\olvaxen\\libs\\olvlib.dll"), older);
}

TEST_F(InstallationCheckTest, AProgramThatIsRunningIsNotReplacedAndTheRestIs) {
    // A unique name, so that no other process on the machine shares it.
    const std::string program = test::UniqueProgramName("olvrun");
    programs_.push_back({program, "MZ programa em uso"});
    // The zip is rewritten with the extra entry and extracted into exe\, then the program's file
    // there is made older.
    Publish(kPrograms, programs_, {"C:\\olvaxen\\exe\\"});
    drives().WriteFile("C:\\olvaxen\\exe\\" + program, "MZ versão antiga");
    drives().WriteFile("C:\\olvaxen\\exe\\leiame.txt", "versão 8");
    // A process running under the program's name holds the file the repair must leave alone.
    test::NamedProcess running(drives().Root() / "bin", program);

    const Lines lines = Repair();
    EXPECT_TRUE(Has(lines, "*** C:\\olvaxen\\exe\\" + program + ": " + program +
                               " está em execução; feche o programa e repare de novo"))
        << ::testing::PrintToString(lines);
    // leiame.txt is still restored: one file in use does not stop the rest.
    EXPECT_EQ(drives().ReadFile("C:\\olvaxen\\exe\\leiame.txt"), "versão 7");
    EXPECT_EQ(drives().ReadFile("C:\\olvaxen\\exe\\" + program), "MZ versão antiga");
}

} // namespace
} // namespace olv::checks
