/*
 * Drives Descompactar end to end over a sandboxed drive map and a recording window, checking the
 * log lines, the files left on disk, the error box and the gauge. Each test writes a zip at
 * kArchive, either from TestEntry lists or by patching the bytes ZipBytes returns. It then
 * extracts the zip to a folder given as a Windows path and reads the result back through the
 * sandbox's host paths. Wrappers around the real files and zip services count calls and handles,
 * or hold a writer half way, so the tests can see how many workers ran and whether the window kept
 * turning. Lines builds the whole log an extraction should leave, so most tests compare the log at
 * once.
 */
#include "tests/support/sandbox.h"
#include "tests/support/test_archive.h"
#include "tests/support/write_back.h"
#include "transfer/transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace olv::transfer {
namespace {

namespace fs = std::filesystem;
using test::TestEntry;

// Each test writes its own package here before extracting, and each later write replaces the
// earlier package.
const std::string kArchive = "C:\\instalar\\pacote.zip";

class DescompactarTest : public ::testing::Test {
protected:
    app::TForm1& Form() { return *sandbox.form; }
    void Archive(const std::vector<TestEntry>& entries) { test::WriteZip(sandbox.drives.Host(kArchive), entries); }
    // Uses the default ExtractionOptions, so the worker count and the threshold for a second
    // worker are the defaults.
    void Extract(const std::string& destination) { Descompactar(Form(), kArchive, destination); }
    // With errors, a failure line says how many, so that the run counts them.
    std::vector<std::string> Lines(const std::string& destination, size_t count, size_t errors = 0) const {
        // The start line, then a failure line only when errors is above zero, then the count,
        // which is the number of entries in the archive's directory rather than the number of
        // files written.
        std::vector<std::string> lines{"Descompactando " + kArchive + " -> " + destination};
        if (errors > 0)
            lines.push_back("*** Erro ao descompactar " + kArchive + ": " + std::to_string(errors) + " erro(s)");
        lines.push_back("Arquivos Descompactados: " + std::to_string(count));
        return lines;
    }
    // Every file and folder under a host folder, relative to it.
    static std::vector<std::string> Tree(const fs::path& root) {
        // Folders carry a trailing "/" and the list is sorted, so one comparison shows both
        // missing and leftover names whatever order the directory walk returns.
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            names.push_back(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
        std::sort(names.begin(), names.end());
        return names;
    }

    test::FormSandbox sandbox;
};

TEST_F(DescompactarTest, CountsEveryEntryOfTheDirectoryFolderEntriesIncluded) {
    // The package has three entries, one of them a folder entry, and the logged count includes
    // that folder entry although nothing is written for it.
    Archive({{"rpt/", ""}, {"rpt/vendas.rpt", "v"}, {"leiame.txt", "l"}});
    Extract("C:\\OLVAXEN\\");
    EXPECT_EQ(sandbox.LogLines(), Lines("C:\\OLVAXEN\\", 3));
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\rpt\\vendas.rpt"), "v");
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\leiame.txt"), "l");
    // The folder entry writes no bytes, yet the gauge still ends at 100, because Run counts such
    // entries as done from the start.
    EXPECT_EQ(Form().Gauge3.Progress(), 100);
    EXPECT_TRUE(sandbox.host.messages.empty());
}

// The planning runs beside the window's events; a stop asked there leaves every file as it was.
TEST_F(DescompactarTest, AStopAskedWhileThePlanningRunsWritesNothing) {
    sandbox.drives.WriteFile("C:\\OLVAXEN\\exe\\olvaxen.exe", "antigo");
    Archive({{"exe/olvaxen.exe", "novo"}, {"rpt/vendas.rpt", "v"}});
    // The stop is asked before the call, so Run returns 0 once the planning ends: the log counts 0
    // entries rather than 2, and no box appears.
    Form().RequestAbandon();
    Extract("C:\\OLVAXEN\\");
    EXPECT_EQ(sandbox.LogLines(), Lines("C:\\OLVAXEN\\", 0));
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\exe\\olvaxen.exe"), "antigo");
    // rpt appears only in a file entry's path, and it must not be made.
    EXPECT_FALSE(fs::exists(sandbox.drives.Host("C:\\OLVAXEN\\rpt")));
    EXPECT_TRUE(sandbox.host.messages.empty());
}

TEST_F(DescompactarTest, CreatesTheDestinationWithItsParentsAndTheSubFolders) {
    // The destination and both of its missing parents are made, as is the empty folder of the
    // "vazia/" entry.
    Archive({{"a/b/c/fundo.txt", "f"}, {"vazia/", ""}});
    Extract("C:\\novo\\mais\\fundo");
    EXPECT_EQ(sandbox.LogLines(), Lines("C:\\novo\\mais\\fundo", 2));
    EXPECT_EQ(Tree(sandbox.drives.Host("C:\\novo")),
              (std::vector<std::string>{"mais/", "mais/fundo/", "mais/fundo/a/", "mais/fundo/a/b/", "mais/fundo/a/b/c/",
                                        "mais/fundo/a/b/c/fundo.txt", "mais/fundo/vazia/"}));
}

TEST_F(DescompactarTest, OverwritesFilesAndLeavesTheOthersAlone) {
    // The old file is longer than the new content, so any bytes left past "nova" would show when
    // it is read back; the Tree check then shows that only the two files remain.
    sandbox.drives.WriteFile("C:\\OLVAXEN\\exe\\olvaxen.exe", "versão antiga, bem mais comprida");
    sandbox.drives.WriteFile("C:\\OLVAXEN\\exe\\local.ini", "do cliente");
    Archive({{"olvaxen.exe", "nova"}});
    Extract("C:\\OLVAXEN\\exe");
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\exe\\olvaxen.exe"), "nova");
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\exe\\local.ini"), "do cliente");
    EXPECT_EQ(Tree(sandbox.drives.Host("C:\\OLVAXEN\\exe")), (std::vector<std::string>{"local.ini", "olvaxen.exe"}));
}

TEST_F(DescompactarTest, EntriesLandInExistingFoldersAndFilesWhateverTheirCase) {
    // The existing folders and file are lower case, and the entries spell them four ways. Every
    // entry must land in the existing olvaxen and exe folders. "rpt" is made once, for a.rpt, and
    // b.rpt joins it. SETUP.EXE keeps its spelling on disk while its content becomes the new one.
    sandbox.drives.WriteFile("C:\\olvaxen\\exe\\SETUP.EXE", "antigo");
    Archive({{"OLVAXEN/", ""},
             {"OLVAXEN/EXE/setup.exe", "novo"},
             {"Olvaxen/Exe/novo.dll", "dll"},
             {"olvaxen/rpt/a.rpt", "a"},
             {"OLVAXEN/RPT/b.rpt", "b"}});
    Extract("C:\\");
    EXPECT_EQ(Tree(sandbox.drives.Host("C:\\")),
              (std::vector<std::string>{"instalar/", "instalar/pacote.zip", "olvaxen/", "olvaxen/exe/",
                                        "olvaxen/exe/SETUP.EXE", "olvaxen/exe/novo.dll", "olvaxen/rpt/",
                                        "olvaxen/rpt/a.rpt", "olvaxen/rpt/b.rpt"}));
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\olvaxen\\exe\\SETUP.EXE"), "novo");
}

TEST_F(DescompactarTest, EntriesThatWouldLeaveTheDestinationAreRefused) {
    const auto outside = sandbox.drives.Root();
    Archive({{"../fora.txt", "x"},
             {"a/../../fora2.txt", "x"},
             {"a\\..\\..\\fora3.txt", "x"},
             {"/tmp/olv-absoluto.txt", "x"},
             {"C:/fora4.txt", "x"},
             {"dentro.txt", "ok"}});
    Extract("C:\\OLVAXEN\\tmp");
    // All six entries are counted and five are refused as errors, so only dentro.txt is written.
    EXPECT_EQ(sandbox.LogLines(), Lines("C:\\OLVAXEN\\tmp", 6, 5));
    EXPECT_EQ(Tree(sandbox.drives.Host("C:\\")),
              (std::vector<std::string>{"OLVAXEN/", "OLVAXEN/tmp/", "OLVAXEN/tmp/dentro.txt", "instalar/",
                                        "instalar/pacote.zip"}));
    EXPECT_FALSE(fs::exists(outside / "fora.txt"));
    // An absolute name must not reach the host's own /tmp either.
    EXPECT_FALSE(fs::exists("/tmp/olv-absoluto.txt"));
    ASSERT_EQ(sandbox.host.messages.size(), 1u);
    const std::string& message = sandbox.host.messages[0];
    EXPECT_EQ(message.rfind("Erro ao descompactar " + kArchive + ":", 0), 0u) << message;
    // Each refused name shows as "name: message", with the name spelled as it is in the archive.
    for (const std::string name : {"../fora.txt", "a/../../fora2.txt", "/tmp/olv-absoluto.txt", "C:/fora4.txt"})
        EXPECT_NE(message.find(name + ": caminho fora da pasta de destino"), std::string::npos) << name;
}

TEST_F(DescompactarTest, DamagedEntryIsReportedAndLeavesTheOldFile) {
    sandbox.drives.WriteFile("C:\\OLVAXEN\\exe\\b.dll", "anterior");
    // Changing one byte of b.dll's data where it sits in the archive keeps its size but breaks its
    // CRC, so b.dll fails while a.dll and c.dll, before and after it, are still written.
    std::string bytes = test::ZipBytes({{"a.dll", "primeira"}, {"b.dll", "segunda entrada"}, {"c.dll", "terceira"}});
    bytes[bytes.find("segunda entrada")] = 'S';
    sandbox.drives.WriteFile(kArchive, bytes);
    Extract("C:\\OLVAXEN\\exe");
    EXPECT_EQ(sandbox.LogLines(), Lines("C:\\OLVAXEN\\exe", 3, 1));
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\exe\\a.dll"), "primeira");
    // The damaged entry leaves the earlier b.dll as it was, and the Tree check shows no partial
    // file beside the three.
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\exe\\b.dll"), "anterior");
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\exe\\c.dll"), "terceira");
    EXPECT_EQ(Tree(sandbox.drives.Host("C:\\OLVAXEN\\exe")), (std::vector<std::string>{"a.dll", "b.dll", "c.dll"}));
    EXPECT_EQ(sandbox.host.messages,
              std::vector<std::string>{"Erro ao descompactar " + kArchive +
                                       ":\nb.dll: Erro de CRC: o conteúdo do arquivo zip está danificado"});
}

TEST_F(DescompactarTest, UnreadableArchivesExtractNothing) {
    // One valid package, which the truncated case cuts 10 bytes short.
    const std::string whole = test::ZipBytes({{"a.txt", "a"}});
    struct Case {
        std::string name;
        std::optional<std::string> bytes;
    };
    for (const auto& c : {Case{"truncated", whole.substr(0, whole.size() - 10)}, Case{"not a zip", "<html>"},
                          Case{"missing", std::nullopt}}) {
        // Each case starts from an empty log and an empty box, and with no archive at all, so the
        // missing case really has none.
        sandbox.form->RichEdit1.log.MutableLines().clear();
        sandbox.host.messages.clear();
        fs::remove(sandbox.drives.Host(kArchive));
        if (c.bytes)
            sandbox.drives.WriteFile(kArchive, *c.bytes);
        Extract("C:\\destino");
        // Whether the archive is cut short, not a zip or absent, its directory cannot be read, so
        // the count is 0 and one error is both logged and shown.
        EXPECT_EQ(sandbox.LogLines(), Lines("C:\\destino", 0, 1)) << c.name;
        ASSERT_EQ(sandbox.host.messages.size(), 1u) << c.name;
        EXPECT_EQ(sandbox.host.messages[0].rfind("Erro ao descompactar " + kArchive + ":\n", 0), 0u) << c.name;
        EXPECT_FALSE(fs::exists(sandbox.drives.Host("C:\\destino\\a.txt"))) << c.name;
    }
}

TEST_F(DescompactarTest, EmptyArchiveExtractsNothingQuietly) {
    // An archive with no entries logs a count of 0 with no failure line and no box, unlike an
    // unreadable archive.
    Archive({});
    Extract("C:\\destino");
    EXPECT_EQ(sandbox.LogLines(), Lines("C:\\destino", 0));
    EXPECT_TRUE(sandbox.host.messages.empty());
}

TEST_F(DescompactarTest, AccentedNamesInUtf8AndInTheOldDosCodePage) {
    // The two names spell their accented folder and files in two encodings, and both files must
    // come out under one Relatórios folder on disk.
    Archive({{"Relat\xc3\xb3rios/a\xc3\xa7\xc3\xa3o.rpt", "utf8", true}, {"Relat\xa2rios/pre\x87o.rpt", "cp437"}});
    Extract("C:\\OLVAXEN");
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\Relatórios\\ação.rpt"), "utf8");
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\Relatórios\\preço.rpt"), "cp437");
}

// Every value the gauge takes, in order.
struct GaugeRecorder : model::ControlObserver {
    // Observes every control of the window but keeps only the changes of the watched gauge,
    // reading the gauge's value at each notice.
    explicit GaugeRecorder(const model::Gauge& gauge) : watched(gauge) {}
    void ControlChanged(const model::Control& c) override {
        if (&c == &watched)
            values.push_back(watched.Progress());
    }
    const model::Gauge& watched;
    std::vector<std::int64_t> values;
};

TEST_F(DescompactarTest, PackagesMadeByTheZipCommand) {
    const auto staging = sandbox.drives.Root() / "pacote";
    fs::create_directories(staging / "OLVAXEN/exe");
    fs::create_directories(staging / "OLVAXEN/vazia");
    // 3 MiB of 'a' with every 13th byte set from its index, so the file is not one repeated byte.
    std::string big(3 * 1024 * 1024, 'a');
    for (size_t i = 0; i < big.size(); i += 13)
        big[i] = static_cast<char>(i * 7);
    std::ofstream(staging / "OLVAXEN/exe/grande.bin", std::ios::binary) << big;
    std::ofstream(staging / "OLVAXEN/exe/olvaxen.ini") << "[geral]\r\n";
    // The count of 5 expected below is the three folders and the two files under the staging
    // folder.
    test::ZipFolder(staging, sandbox.drives.Host(kArchive));
    GaugeRecorder recorder(Form().Gauge3);
    const auto& gauge = recorder.values;
    Form().SetObserver(&recorder);
    Extract("C:\\");
    Form().SetObserver(nullptr);
    EXPECT_EQ(sandbox.LogLines(), Lines("C:\\", 5));
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\OLVAXEN\\exe\\grande.bin"), big);
    EXPECT_TRUE(fs::is_directory(sandbox.drives.Host("C:\\OLVAXEN\\vazia")));
    ASSERT_FALSE(gauge.empty());
    // The gauge never moves back and ends full.
    EXPECT_TRUE(std::is_sorted(gauge.begin(), gauge.end()));
    EXPECT_EQ(gauge.back(), 100);
}

// A refused name that holds a line break and a success banner stays one line of the error box:
// shown, logged in the unattended mode, saved and uploaded, it forges no line.
TEST_F(DescompactarTest, NamesFromTheArchiveStayOnTheirLine) {
    const std::string banner = "    <<< PARABENS SISTEMA INSTALADO COM SUCESSO >>> Tempo decorrido: 00:00:01";
    // Both names are refused for leaving the destination. One holds a line feed and the other a
    // carriage return, each followed by the banner.
    Archive({{"../x\n" + banner, "x"}, {"a\r" + banner + "/../../y", "y"}});
    Extract("C:\\OLVAXEN\\tmp");
    ASSERT_EQ(sandbox.host.messages.size(), 1u);
    std::vector<std::string> lines;
    std::istringstream box(sandbox.host.messages[0]);
    for (std::string line; std::getline(box, line);)
        lines.push_back(line);
    // Each line break in a name comes out as "?", so the box holds exactly the header and one line
    // per refused entry.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Erro ao descompactar " + kArchive + ":",
                         "../x?" + banner + ": caminho fora da pasta de destino; não foi extraído",
                         "a?" + banner + "/../../y: caminho fora da pasta de destino; não foi extraído"}));
}

// An archive that declares more than the disk holds writes nothing: it would fill the disk and
// fail all the same.
TEST_F(DescompactarTest, AnArchiveLargerThanTheFreeSpaceIsNotExtracted) {
    const auto free = sandbox.os->Services().files.FreeSpace("C:\\");
    ASSERT_TRUE(free.has_value());
    // The size written into every header: a 32-bit value just under 4 GiB.
    constexpr std::uint32_t kDeclared = 0xFFFFFFFE;
    std::vector<TestEntry> entries;
    // The loop makes free / kDeclared + 2 entries, so the declared total passes the free space.
    // With 10,000,000,000 bytes free, 10,000,000,000 / 4,294,967,294 is 2, which gives 4 entries
    // and 17,179,869,176 bytes declared.
    for (std::uint64_t i = 0; i <= *free / kDeclared + 1; ++i)
        entries.push_back({"parte" + std::to_string(i) + ".bin", "p"});
    // Every entry holds only one byte, so only the patched headers make the package large.
    std::string bytes = test::ZipBytes(entries);
    // Each entry says it holds 4 GiB.
    for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos; at = bytes.find("PK\x03\x04", at + 1))
        bytes.replace(at + 22, 4, "\xFE\xFF\xFF\xFF");
    // The loop above rewrites each local header's size field and this loop each central directory
    // header's, 22 and 24 bytes past their signatures. The four bytes are kDeclared in
    // little-endian order, so the directory and the local headers agree.
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 1))
        bytes.replace(at + 24, 4, "\xFE\xFF\xFF\xFF");
    sandbox.drives.WriteFile(kArchive, bytes);
    Extract("C:\\OLVAXEN\\exe");
    // The directory was read, so every entry is counted. The single error is the space check, and
    // Tree shows nothing was written.
    EXPECT_EQ(sandbox.LogLines(), Lines("C:\\OLVAXEN\\exe", entries.size(), 1));
    EXPECT_TRUE(Tree(sandbox.drives.Host("C:\\OLVAXEN\\exe")).empty());
    ASSERT_EQ(sandbox.host.messages.size(), 1u);
    // The product here stays far below UINT64_MAX, so it matches the total DeclaredBytes reports.
    const std::string needed = std::to_string(entries.size() * std::uint64_t{kDeclared});
    EXPECT_EQ(sandbox.host.messages[0].rfind("Erro ao descompactar " + kArchive +
                                                 ":\nespaço insuficiente em "
                                                 "C:\\OLVAXEN\\exe: " +
                                                 needed + " bytes a descompactar, ",
                                             0),
              0u)
        << sandbox.host.messages[0];
}

// The real files, counting the calls that find a Windows path from its drive's root.
class CountingFiles : public platform::Files {
public:
    // Each counted call takes a Windows path, which is resolved from its drive's root.
    // NativeFolder and ListNative take a host folder and pass through uncounted, as does
    // GetCurrentDirectory. The comma expression counts first and then returns the real result.
    explicit CountingFiles(platform::Files& real) : real_(real) {}
    bool FileExists(const std::string& p) override { return ++fromRoot, real_.FileExists(p); }
    bool DirectoryExists(const std::string& p) override { return ++fromRoot, real_.DirectoryExists(p); }
    Status CreateDirectory(const std::string& p) override { return ++fromRoot, real_.CreateDirectory(p); }
    Status Move(const std::string& f, const std::string& t) override { return ++fromRoot, real_.Move(f, t); }
    Status Copy(const std::string& f, const std::string& t, bool x) override { return ++fromRoot, real_.Copy(f, t, x); }
    Status DeleteFile(const std::string& p) override { return ++fromRoot, real_.DeleteFile(p); }
    Status RemoveDirectory(const std::string& p) override { return ++fromRoot, real_.RemoveDirectory(p); }
    std::vector<std::string> List(const std::string& f) override { return ++fromRoot, real_.List(f); }
    Result<std::string> ReadFile(const std::string& p) override { return ++fromRoot, real_.ReadFile(p); }
    Status WriteFile(const std::string& p, const std::string& b) override { return ++fromRoot, real_.WriteFile(p, b); }
    Status WriteNewFile(const std::string& p, const std::string& b) override {
        return ++fromRoot, real_.WriteNewFile(p, b);
    }
    Status SetCurrentDirectory(const std::string& p) override { return ++fromRoot, real_.SetCurrentDirectory(p); }
    std::string GetCurrentDirectory() override { return real_.GetCurrentDirectory(); }
    std::optional<std::string> NativePath(const std::string& p) override { return ++fromRoot, real_.NativePath(p); }
    Result<std::string> NativeFolder(const std::string& h, const std::string& n) override {
        return real_.NativeFolder(h, n);
    }
    std::vector<std::string> ListNative(const std::string& h) override { return real_.ListNative(h); }
    std::optional<std::uint64_t> FreeSpace(const std::string& p) override { return ++fromRoot, real_.FreeSpace(p); }

    int fromRoot = 0;

private:
    platform::Files& real_;
};

// Each folder of an entry is found from its parent, once: finding every level again from the
// drive's root made an entry 2,000 folders deep take minutes.
TEST_F(DescompactarTest, DeepEntriesResolveEachFolderOnceFromItsParent) {
    // Writes a package whose two files sit depth levels down, extracts it through a fresh window
    // over CountingFiles, and returns how many calls started from a drive's root.
    const auto fromRootCalls = [&](int depth) {
        std::string name;
        for (int i = 0; i < depth; ++i)
            name += "d/";
        Archive({{name + "fundo.txt", "f"}, {name + "outro.txt", "o"}});
        const platform::Platform& real = sandbox.os->Services();
        CountingFiles files(real.files);
        // The sandbox's services, with only the files swapped for the counting ones.
        platform::Platform services{files,    real.processes, real.clock,         real.http,     real.system, real.ftp,
                                    real.zip, real.registry,  real.odbcInstaller, real.database, real.network};
        app::TForm1 form(model::Services{services, sandbox.host, sandbox.drives.settings});
        const std::string destination = "C:\\fundo" + std::to_string(depth);
        Descompactar(form, kArchive, destination);
        std::string windowsPath = destination;
        for (int i = 0; i < depth; ++i)
            windowsPath += "\\d";
        // The deep file must really arrive with no error box; otherwise a low count could only
        // mean that the work was skipped.
        EXPECT_EQ(sandbox.drives.ReadFile(windowsPath + "\\outro.txt"), "o") << depth;
        EXPECT_TRUE(sandbox.host.messages.empty()) << sandbox.host.messages.front();
        return files.fromRoot;
    };
    // Resolving each folder from its parent keeps the count flat, so 1,000 levels make no more
    // root lookups than 2.
    EXPECT_EQ(fromRootCalls(1000), fromRootCalls(2));
}

TEST_F(DescompactarTest, PathsOnNoKnownDriveEndTheMethod) {
    Archive({{"a.txt", "a"}});
    // Q: is on no drive of the map, so an unknown archive path and an unknown destination each end
    // the call after one failure line, with no count line.
    Descompactar(Form(), "Q:\\pacote.zip", "C:\\destino");
    Descompactar(Form(), kArchive, "Q:\\destino");
    EXPECT_EQ(sandbox.LogLines(), (std::vector<std::string>{
                                      "Descompactando Q:\\pacote.zip -> C:\\destino",
                                      "*** Erro durante a descompactação. Q:\\pacote.zip -> C:\\destino",
                                      "Descompactando " + kArchive + " -> Q:\\destino",
                                      "*** Erro durante a descompactação. " + kArchive + " -> Q:\\destino",
                                  }));
}

// The real zip reader, counting the handles opened on archives.
class CountingZip : public platform::Zip {
public:
    explicit CountingZip(platform::Zip& real) : real_(real) {}
    // Counts every Open, including the extra handles MoreHandles opens for further workers: one
    // per extraction with one worker, two when a second worker takes part.
    Result<std::unique_ptr<platform::ZipArchive>> Open(const std::string& hostPath) override {
        ++opened;
        return real_.Open(hostPath);
    }
    int opened = 0;

private:
    platform::Zip& real_;
};

// A window over the sandbox's services with `zip` for the zip reader.
struct FormWithZip {
    // services is declared before form, so it is built first and the form receives a platform that
    // already exists; swapping the two members' order would hand the form one not yet built.
    FormWithZip(test::FormSandbox& sandbox, platform::Zip& zip)
        : services(With(sandbox.os->Services(), zip)),
          form(model::Services{services, sandbox.host, sandbox.drives.settings}) {}
    static platform::Platform With(const platform::Platform& real, platform::Zip& zip) {
        // A copy of the real platform with zip in place of its zip reader.
        return {real.files, real.processes, real.clock,         real.http,     real.system, real.ftp,
                zip,        real.registry,  real.odbcInstaller, real.database, real.network};
    }
    // The log's lines from `from` on.
    std::vector<std::string> LinesFrom(size_t from) const {
        std::vector<std::string> lines;
        for (const auto& line : form.RichEdit1.log.Lines())
            lines.push_back(line.text);
        // A from past the end yields an empty list instead of running off the end.
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
    }

    platform::Platform services;
    app::TForm1 form;
};

// A zip reader whose writing of an entry stops half way until the window has turned `turns`
// times more, or ten seconds have gone by: whether the window turned while a file was written.
class HalfWayZip : public platform::Zip {
public:
    // turns is the window's count of turns. The writing thread reads it while the thread that runs
    // the window's events raises it.
    HalfWayZip(platform::Zip& real, const std::atomic<int>& turns) : real_(real), turns_(turns) {}
    Result<std::unique_ptr<platform::ZipArchive>> Open(const std::string& hostPath) override {
        auto opened = real_.Open(hostPath);
        if (!opened)
            return opened.AsStatus();
        return std::unique_ptr<platform::ZipArchive>(new Archive(std::move(opened.Value()), *this));
    }
    std::atomic<bool> turnedWhileWriting{false};

private:
    class Archive : public platform::ZipArchive {
    public:
        Archive(std::unique_ptr<platform::ZipArchive> real, HalfWayZip& zip) : real_(std::move(real)), zip_(zip) {}
        const std::vector<platform::ZipEntry>& Entries() const override { return real_->Entries(); }
        bool ExtractsInAnyOrder() override { return real_->ExtractsInAnyOrder(); }
        Status Extract(std::size_t index, const std::string& hostFolder, const std::string& fileName,
                       const platform::ZipProgress& progress) override {
            // waited makes the hold happen once per entry, at the first progress report that
            // reaches half of the entry's declared size.
            bool waited = false;
            const std::uint64_t half = Entries()[index].size / 2;
            return real_->Extract(index, hostFolder, fileName, [&](std::uint64_t written) {
                progress(written);
                if (waited || written < half)
                    return;
                waited = true;
                // Waits for three more turns, for up to ten seconds. If the events ran only on the
                // thread writing the file, the count could not move while that thread sleeps, and
                // turnedWhileWriting would end false.
                const int from = zip_.turns_;
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (zip_.turns_ < from + 3 && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                zip_.turnedWhileWriting = zip_.turns_ >= from + 3;
            });
        }

    private:
        std::unique_ptr<platform::ZipArchive> real_;
        HalfWayZip& zip_;
    };

    platform::Zip& real_;
    const std::atomic<int>& turns_;
};

// However few the workers, the window's events go on while a file is written (creating one may
// wait on a busy disk), and the gauge shows the bytes written so far.
TEST_F(DescompactarTest, TheWindowTurnsWhileAFileIsWritten) {
    const std::string big(1 << 20, 'g');
    Archive({{"grande.bin", big}});
    struct TurningHost : test::RecordingHost {
        std::atomic<int> turns{0};
        // Each turn of the window's events is counted, and the counter is atomic because the
        // writer polls it from another thread.
        void ProcessMessages() override { ++turns; }
    } host;
    HalfWayZip zip(sandbox.os->Services().zip, host.turns);
    platform::Platform services = FormWithZip::With(sandbox.os->Services(), zip);
    app::TForm1 form(model::Services{services, host, sandbox.drives.settings});
    GaugeRecorder recorder(form.Gauge3);
    const auto& gauge = recorder.values;
    form.SetObserver(&recorder);
    // The second value, 1, is the worker count, as in the tests that pass ExtractionOptions{0,
    // workers}; even one worker must leave the window turning.
    Descompactar(form, kArchive, "C:\\destino", ExtractionOptions{0, 1});
    form.SetObserver(nullptr);
    EXPECT_TRUE(zip.turnedWhileWriting);
    // A value from 50 up to just below 100 can only appear while the one file is still being
    // written.
    EXPECT_TRUE(std::any_of(gauge.begin(), gauge.end(), [](std::int64_t at) { return at >= 50 && at < 100; }))
        << ::testing::PrintToString(gauge);
    EXPECT_EQ(sandbox.drives.ReadFile("C:\\destino\\grande.bin"), big);
}

// A mixed package: stored and deflated entries, nested folders, an empty file, an entry that
// would leave the destination and a damaged one, among enough files for two workers to share.
std::vector<TestEntry> MixedEntries() {
    // Four fixed entries, 80 generated ones and one to damage make 85 in all; the refused entry
    // and the damaged one give the two errors the test expects.
    std::vector<TestEntry> entries = {{"rpt/", ""}, {"rpt/vendas/", ""}, {"../fora.txt", "x"}, {"vazio.txt", ""}};
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        // Even-numbered entries are deflated (method 8) and odd-numbered ones stored (method 0).
        const std::uint16_t method = i % 2 == 0 ? 8 : 0;
        // Report i is 1000 * (i + 1) bytes of one letter, so r39 is 40,000 bytes of 'a' + 39 % 26,
        // which is 'n'.
        entries.push_back({"rpt/vendas/r" + n + ".rpt", std::string(1000 * (i + 1), static_cast<char>('a' + i % 26)),
                           false, 0100644, method});
        entries.push_back({"exe/p" + n + ".dll", "dll " + n, false, 0100755, method});
    }
    entries.push_back({"exe/danificado.dll", "conteúdo que será danificado"});
    return entries;
}

std::string Damaged(std::string bytes) {
    // Capitalises the first byte of that content where it appears in the package, so its CRC no
    // longer matches; the content must appear as a plain run in bytes for find to locate it.
    bytes[bytes.find("conteúdo que será danificado")] = 'C';
    return bytes;
}

// Every file under a host folder with its content.
std::map<std::string, std::string> Contents(const fs::path& root) {
    // Folders map to "/", so the map records them as well as the files.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        files[fs::relative(entry.path(), root).string()] = entry.is_directory() ? "/" : content.str();
    }
    return files;
}

// Two workers leave the same files, log lines, message and gauge as one, over older files to
// replace. A package with two entries for one file (in two spellings) stays on one worker: the
// later entry must win, as it does in order.
TEST_F(DescompactarTest, TwoWorkersEndAsOneDoes) {
    // "Exe/P1.DLL" targets the same file as "exe/p1.dll" once case is folded, so the planning sees
    // a shared target and opens no second handle. Being the later entry, its content must win.
    std::vector<TestEntry> sameName = MixedEntries();
    sameName.push_back({"Exe/P1.DLL", "mesmo nome em outra caixa"});
    struct Case {
        std::string what;
        std::vector<TestEntry> entries;
        int handles; // opened with two workers
    };
    for (const Case& c : {Case{"mixed", MixedEntries(), 2}, Case{"same name", sameName, 1}}) {
        sandbox.drives.WriteFile(kArchive, Damaged(test::ZipBytes(c.entries)));
        struct Outcome {
            std::vector<std::string> lines;
            std::map<std::string, std::string> files;
            std::vector<std::string> messages;
            std::int64_t gauge = 0;
            int handles = 0;
        };
        const auto extract = [&](const std::string& destination, unsigned workers) {
            // Each run finds an older p3.dll to replace and an older danificado.dll that the
            // damaged entry must leave alone.
            sandbox.drives.WriteFile(destination + "\\exe\\p3.dll", "versão antiga");
            sandbox.drives.WriteFile(destination + "\\exe\\danificado.dll", "anterior");
            sandbox.host.messages.clear();
            CountingZip zip(sandbox.os->Services().zip);
            FormWithZip window(sandbox, zip);
            Descompactar(window.form, kArchive, destination, ExtractionOptions{0, workers});
            return Outcome{window.LinesFrom(0), Contents(sandbox.drives.Host(destination)), sandbox.host.messages,
                           window.form.Gauge3.Progress(), zip.opened};
        };
        const std::string first = "C:\\um-" + c.what;
        const std::string second = "C:\\dois-" + c.what;
        // One worker gives the reference, and two workers must match it in files, box and gauge,
        // with only the destination folder differing in the log.
        const Outcome one = extract(first, 1);
        const Outcome two = extract(second, 2);
        // Two errors: ../fora.txt is refused and danificado.dll fails its CRC.
        EXPECT_EQ(one.lines, Lines(first, c.entries.size(), 2)) << c.what;
        EXPECT_EQ(two.lines, Lines(second, c.entries.size(), 2)) << c.what;
        EXPECT_EQ(one.handles, 1) << c.what;
        EXPECT_EQ(two.handles, c.handles) << c.what;
        EXPECT_EQ(one.files, two.files) << c.what;
        EXPECT_EQ(one.files.at("exe/p3.dll"), "dll 3") << c.what;
        // In the same-name case the later entry wins, and the file keeps the spelling on disk,
        // p1.dll.
        EXPECT_EQ(one.files.at("exe/p1.dll"), c.handles == 1 ? "mesmo nome em outra caixa" : "dll 1") << c.what;
        EXPECT_EQ(one.files.at("exe/danificado.dll"), "anterior") << c.what;
        EXPECT_EQ(one.files.at("vazio.txt"), "") << c.what;
        EXPECT_EQ(one.files.at("rpt/vendas/r39.rpt"), std::string(40000, 'n')) << c.what;
        EXPECT_EQ(one.messages, two.messages) << c.what;
        EXPECT_EQ(
            one.messages,
            std::vector<std::string>{"Erro ao descompactar " + kArchive +
                                     ":\n../fora.txt: caminho fora da pasta de destino; não foi extraído"
                                     "\nexe/danificado.dll: Erro de CRC: o conteúdo do arquivo zip está danificado"})
            << c.what;
        EXPECT_EQ(one.gauge, 100) << c.what;
        EXPECT_EQ(two.gauge, 100) << c.what;
    }
}

// An entry that ends short of its declared size fails half way; its whole size still counts,
// with one worker or two, so that the gauge ends full and the other files are written.
TEST_F(DescompactarTest, AnEntryThatFailsHalfWayStillCountsItsWholeSize) {
    // The data inflates to 4 MiB, and the headers are patched to declare 8 MiB.
    const std::uint32_t inflated = 4 << 20;
    std::string bytes = test::ZipBytes({{"a/curto.bin", std::string(inflated, 'c'), false, 0100644, 8},
                                        {"b/inteiro.txt", "inteiro", false, 0100644, 0}});
    // Both headers declare twice the bytes the data inflates to.
    const std::string sizeField(reinterpret_cast<const char*>(&inflated), 4);
    // Rewrites every run of the four bytes of inflated, found in both headers, with 2 * inflated
    // written low byte first.
    for (auto at = bytes.find(sizeField); at != std::string::npos; at = bytes.find(sizeField, at + 1)) {
        const std::uint32_t declared = 2 * inflated;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((declared >> (8 * i)) & 0xFF);
    }
    sandbox.drives.WriteFile(kArchive, bytes);
    for (const unsigned workers : {1u, 2u}) {
        const std::string destination = "C:\\curto" + std::to_string(workers);
        sandbox.host.messages.clear();
        Descompactar(Form(), kArchive, destination, ExtractionOptions{0, workers});
        // Half of the declared bytes never arrive, yet the gauge ends full, the other entry is
        // written, and the one error names the short entry.
        EXPECT_EQ(Form().Gauge3.Progress(), 100) << workers;
        EXPECT_EQ(sandbox.drives.ReadFile(destination + "\\b\\inteiro.txt"), "inteiro") << workers;
        ASSERT_EQ(sandbox.host.messages.size(), 1u) << workers;
        EXPECT_NE(sandbox.host.messages[0].find("a/curto.bin: "), std::string::npos) << sandbox.host.messages[0];
    }
}

// From 32 MiB declared on, a second worker opens its own handle on the package; below, one
// handle does all.
TEST_F(DescompactarTest, PackagesFrom32MiBAreSharedByTwoWorkers) {
    struct Case {
        std::uint64_t declared;
        int handles;
    };
    // With the default options, a package one byte under kWorkersFrom keeps one handle, and a
    // package of exactly kWorkersFrom opens a second.
    for (const Case& c : {Case{kWorkersFrom - 1, 1}, Case{kWorkersFrom, 2}}) {
        // The declared total is split over two entries because a single file job never gets a
        // second handle.
        const std::uint64_t half = c.declared / 2;
        Archive({{"a/grande.bin", std::string(half, 'g'), false, 0100644, 8},
                 {"b/outro.bin", std::string(c.declared - half, 'o'), false, 0100644, 8}});
        CountingZip zip(sandbox.os->Services().zip);
        FormWithZip window(sandbox, zip);
        app::TForm1& form = window.form;
        const std::string destination = "C:\\pacote" + std::to_string(c.handles);
        Descompactar(form, kArchive, destination);
        EXPECT_EQ(zip.opened, c.handles) << c.declared;
        EXPECT_EQ(fs::file_size(sandbox.drives.Host(destination + "\\a\\grande.bin")), half);
        EXPECT_EQ(sandbox.drives.ReadFile(destination + "\\b\\outro.bin"), std::string(c.declared - half, 'o'));
        EXPECT_EQ(form.Gauge3.Progress(), 100);
        EXPECT_TRUE(sandbox.host.messages.empty());
    }
}

// An update: the programs that replace older ones are on the disk when they take their names,
// whoever wrote them.
TEST_F(DescompactarTest, ProgramsThatReplaceOlderOnesAreOnTheDiskWhenTheyTakeTheirNames) {
    // Eight 256 KiB programs, each replacing an older one of the same size written just before.
    std::vector<TestEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back({"exe/p" + std::to_string(i) + ".dll", std::string(256 * 1024, 'n'), false, 0100755, 8});
    Archive(entries);
    for (const unsigned workers : {1u, 2u}) {
        const std::string destination = "C:\\atualiza" + std::to_string(workers);
        std::vector<fs::path> programs;
        for (int i = 0; i < 8; ++i) {
            programs.push_back(sandbox.drives.Host(destination + "\\exe\\p" + std::to_string(i) + ".dll"));
            fs::create_directories(programs.back().parent_path());
            std::ofstream(programs.back(), std::ios::binary) << std::string(256 * 1024, 'v');
        }
        // WaitsForTheDisk must be able to see unwritten data, which the freshly written old file
        // shows by still waiting; otherwise the test cannot tell and is skipped.
        if (test::WaitsForTheDisk(programs[0]) != true)
            GTEST_SKIP() << "this file system does not tell which data waits for the disk";
        Descompactar(Form(), kArchive, destination, ExtractionOptions{0, workers});
        for (const auto& program : programs) {
            // After the call, no replaced program still has data waiting for the disk, with either
            // worker count.
            EXPECT_EQ(test::WaitsForTheDisk(program), false) << program << " " << workers;
            EXPECT_EQ(fs::file_size(program), 256u * 1024u);
        }
    }
    EXPECT_TRUE(sandbox.host.messages.empty());
}

} // namespace
} // namespace olv::transfer
