/*
 * Tests for getFileFtp and PutFileFtp against a local test FTP server, with a sandbox of mapped
 * drives and a window form. The fixture starts the server with option pairs that make it drop,
 * fall silent, refuse or hang up on a command, or answer with given text. It then lets the server
 * fill the sandbox settings, publishes sums in the package folder and rebuilds the sandbox from
 * those settings. Each test calls the download or upload and checks the log lines, the bytes on
 * the mapped drive, the names left in the local folder, the gauge and labels, and the commands the
 * server recorded. Sub-fixtures only add server options through the base constructor.
 */
#include "tests/support/closed_port.h"
#include "tests/support/ftp_server.h"
#include "tests/support/sandbox.h"
#include "tests/support/write_back.h"
#include "transfer/transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace olv::transfer {
namespace {

// Server folder the packages are put in; the fixture publishes sums here, so a package put here
// with Put is checked against a sum.
const std::string kFolder = "/www/olvaxen/publico/instaladores";
// Local folder in the drive-letter form the code takes; sandbox.drives.Host maps it to the real
// folder on this machine.
const std::string kLocal = "C:\\OLVAXEN\\install\\";

// Same size gives the same bytes on every call, because the generator is seeded with a fixed
// value. The result is three bytes longer than asked: Package(1000) is 1003 bytes. It ends in CR
// LF LF, bytes a text-mode transfer would rewrite, so such a transfer would show up in the byte
// comparisons.
std::string Package(size_t size) {
    std::mt19937 random(11);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    return bytes + "\r\n\n";
}

// Whether `text` is `prefix` followed by something shaped like `shape`, where 9 stands for a
// digit and any other character for a separator or the character itself.
bool Shaped(const std::string& text, const std::string& prefix, const std::string& shape) {
    // rfind with position 0 is a starts-with test; the size check keeps substr from reaching
    // before the start of the text.
    if (text.rfind(prefix, 0) != 0 || text.size() < prefix.size() + shape.size())
        return false;
    // Only the last shape.size() characters are compared, so text between the prefix and that tail
    // goes unchecked: "…Download: 12,34 Mbps" against "9,99 Mbps" compares "2,34 Mbps", and the
    // leading "1" is never looked at.
    const std::string tail = text.substr(text.size() - shape.size());
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = tail[i] >= '0' && tail[i] <= '9';
        // A '9' needs a digit and a digit needs a '9'. Any other shape character accepts any
        // punctuation or itself, so ',' also matches '.', while a space or a letter must match
        // exactly.
        if ((shape[i] == '9') != digit ||
            (shape[i] != '9' && !std::ispunct(static_cast<unsigned char>(tail[i])) && shape[i] != tail[i]))
            return false;
    }
    return true;
}

// What the download gauge went through.
struct GaugeRecorder : model::ControlObserver {
    // One snapshot of the gauge, taken each time it reports a change.
    struct State {
        std::int64_t position, max;
        bool indeterminate;
    };
    // Keeps a reference, so the gauge must outlive the recorder.
    explicit GaugeRecorder(const model::Gauge& gauge) : gauge(gauge) {}
    void ControlChanged(const model::Control& control) override {
        // Changes are matched by address, so only this gauge is recorded and every other control
        // of the form is ignored.
        if (&control == &gauge)
            states.push_back({gauge.Progress(), gauge.MaxValue(), gauge.Indeterminate()});
    }
    const model::Gauge& gauge;
    std::vector<State> states;
};

// Each test gets a fresh server and sandbox; options are passed to the server in the order given.
class GetFileFtpTest : public ::testing::Test {
protected:
    explicit GetFileFtpTest(const std::vector<std::string>& options = {}) : server(options) {
        // The server fills the settings before the sandbox is rebuilt from them; tests that change
        // a setting call Rebuild again for the same reason.
        server.Configure(sandbox.drives.settings);
        server.PublishSums(kFolder); // as the maker's server does, even for an empty folder
        sandbox.Rebuild();
        // A file that is already in the local folder, so LocalNames can show that a download left
        // nothing else behind; one case also uses it as a file standing where a folder is
        // expected.
        sandbox.drives.WriteFile(kLocal + "leia.txt", "x");
    }

    app::TForm1& Form() { return *sandbox.form; }
    // Runs a download from the package folder into the given local folder, which defaults to
    // kLocal.
    bool Get(const std::string& name, const std::string& local = kLocal) {
        return getFileFtp(Form(), kFolder, local, name);
    }
    // The line getFileFtp logs just before it starts a download.
    std::string DownloadLine(const std::string& name, const std::string& local = kLocal) const {
        return "Download: " + kFolder + "/" + name + " -> " + local + name;
    }
    // Sorted, so comparisons do not depend on directory order; a temporary file left behind would
    // show up here as an extra name.
    std::vector<std::string> LocalNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.drives.Host(kLocal)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared before the sandbox, so the server is built first and destroyed last.
    test::FtpServer server;
    test::FormSandbox sandbox;
};

TEST_F(GetFileFtpTest, DownloadsTheFileWithOneLogLine) {
    // 3 MiB of random bytes plus the three-byte tail.
    const std::string bytes = Package(3 * 1024 * 1024);
    server.Put(kFolder + "/cnxsetup.zip", bytes);
    GaugeRecorder gauge(Form().Gauge1);
    Form().SetObserver(&gauge);

    ASSERT_TRUE(Get("cnxsetup.zip"));
    // The observer is cleared while the recorder is still alive, so the reads that follow are not
    // recorded.
    Form().SetObserver(nullptr);

    // A successful download logs only its Download line.
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{DownloadLine("cnxsetup.zip")});
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "cnxsetup.zip"), bytes);
    EXPECT_EQ(Form().Label2.Caption(), "cnxsetup.zip");
    // The gauge's maximum is the size the server reported: 3,145,731 bytes here.
    EXPECT_EQ(Form().Gauge1.MaxValue(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(Form().Gauge1.Progress(), Form().Gauge1.MaxValue());
    // The window's events were processed during the transfer.
    EXPECT_GT(sandbox.host.pumps, 0);
    EXPECT_TRUE(Shaped(Form().Label23.Caption(), "Velocidade Média do Download: ", "9,99 Mbps"))
        << Form().Label23.Caption();
    EXPECT_TRUE(Shaped(Form().Label6.Caption(), "Restante: ", "99:99:99")) << Form().Label6.Caption();
    // From work begin on the gauge runs up to the announced size, never backwards.
    const auto begin = std::find_if(gauge.states.begin(), gauge.states.end(),
                                    [&](const auto& s) { return s.max == static_cast<std::int64_t>(bytes.size()); });
    ASSERT_NE(begin, gauge.states.end());
    EXPECT_EQ(begin->position, 0);
    // From there on, the maximum stays the same, the gauge stays determinate and the position
    // never falls.
    for (auto s = begin; s != gauge.states.end(); ++s) {
        EXPECT_EQ(s->max, static_cast<std::int64_t>(bytes.size()));
        EXPECT_FALSE(s->indeterminate);
        if (s != begin) {
            EXPECT_GE(s->position, (s - 1)->position);
        }
    }
    // Only the package and the fixture's file remain, so no temporary file was left.
    EXPECT_EQ(LocalNames(), (std::vector<std::string>{"cnxsetup.zip", "leia.txt"}));
}

// No window is needed: on a bare run context the download reports to whatever sink it is given.
TEST_F(GetFileFtpTest, DownloadsOnARunContextWithoutAWindow) {
    server.Put(kFolder + "/a.zip", "conteudo");
    model::RunLog log;
    test::RecordingProgress progress;
    // A bare run context with its own log and a recording progress sink; no form is involved.
    model::RunContext run(sandbox.os->Services(), sandbox.host, sandbox.drives.settings, log, progress);

    ASSERT_TRUE(getFileFtp(run, kFolder, kLocal, "a.zip"));

    // One log line only: the Download line.
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_EQ(log.Last(), DownloadLine("a.zip"));
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "a.zip"), "conteudo");
    // How many work events come between begin and end depends on the clock; the last one, just
    // before the end, has every byte.
    const auto framing = [](const std::string& report) {
        // Only these report kinds are kept, because the number of position reports varies from run
        // to run.
        return report.rfind("file ", 0) == 0 || report.rfind("begin ", 0) == 0 || report.rfind("end ", 0) == 0 ||
               report.rfind("advance ", 0) == 0;
    };
    std::vector<std::string> frame;
    std::copy_if(progress.reports.begin(), progress.reports.end(), std::back_inserter(frame), framing);
    // The file name, then begin and end with the 8-byte size, then the fixed raise of 1,000,000
    // that getFileFtp gives after a complete download.
    EXPECT_EQ(frame, (std::vector<std::string>{"file a.zip", "begin 8", "end 8", "advance 1000000"}));
    ASSERT_GE(progress.reports.size(), 3u);
    // The report three places from the end must already hold all 8 bytes.
    EXPECT_EQ(progress.reports[progress.reports.size() - 3], "position 8");
}

// The new package is on the disk when it takes the older one's name: a power cut leaves one of
// the two whole.
TEST_F(GetFileFtpTest, ReplacesAnOlderLocalFile) {
    const std::string newer(256 * 1024, 'n');
    server.Put(kFolder + "/LIBs.zip", newer);
    // The older file is longer than the newer one, so an overwrite in place that stopped early
    // would leave old bytes at the end and fail the comparison.
    sandbox.drives.WriteFile(kLocal + "LIBs.zip", "antigo, mais comprido" + std::string(256 * 1024, 'a'));
    const auto local = sandbox.drives.Host(kLocal + "LIBs.zip");
    // Only a definite true before the download arms the later check; where the helper cannot tell,
    // only the content is compared.
    const bool told = test::WaitsForTheDisk(local) == true;
    ASSERT_TRUE(Get("LIBs.zip"));
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "LIBs.zip"), newer);
    if (told) {
        EXPECT_EQ(test::WaitsForTheDisk(local), false);
    }
}

TEST_F(GetFileFtpTest, LocalFolderIsFoundWhateverItsCase) {
    server.Put(kFolder + "/a.zip", "a");
    // Lower-case drive letter and a differently cased folder name still reach kLocal on the mapped
    // drive.
    ASSERT_TRUE(Get("a.zip", "c:\\olvaxen\\INSTALL\\"));
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "a.zip"), "a");
}

TEST_F(GetFileFtpTest, MissingServerFolderIsOneChangeDirLine) {
    // The folder change fails before the Download line is logged, so its error is the only line.
    EXPECT_FALSE(getFileFtp(Form(), "/www/olvaxen/publico/nada", kLocal, "a.zip"));
    EXPECT_EQ(sandbox.LogLines(),
              std::vector<std::string>{"*** Erro ChangeDir(/www/olvaxen/publico/nada) 550 No such file or directory."});
}

TEST_F(GetFileFtpTest, FileMissingOnTheServerLeavesTheLocalOneAndShowsNoProgress) {
    // A file from an earlier run must survive a download that fails.
    sandbox.drives.WriteFile(kLocal + "nada.zip", "de uma execução anterior");
    EXPECT_FALSE(Get("nada.zip"));
    // The failure comes after the Download line, and the server's 550 reply is logged on the Get
    // error line.
    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{DownloadLine("nada.zip"), "*** Erro: Get , nada.zip " + kLocal + " 550 " +
                                                                      kFolder + "/nada.zip is not retrievable."}));
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "nada.zip"), "de uma execução anterior");
    // The speed label and the gauge show no progress for a download that never received data.
    EXPECT_EQ(Form().Label23.Caption(), "xxxx");
    EXPECT_EQ(Form().Gauge1.Progress(), 0);
    // No temporary file remains next to the older file.
    EXPECT_EQ(LocalNames(), (std::vector<std::string>{"leia.txt", "nada.zip"}));
}

TEST_F(GetFileFtpTest, LocalFilesThatCannotBeCreated) {
    server.Put(kFolder + "/a.zip", "a");
    struct Case {
        std::string folder;
        std::string error;
    };
    // A missing folder, an unmapped drive letter, and a folder path that runs through the
    // fixture's file leia.txt; each error text is the one the sandbox reports for that path.
    const Case cases[] = {
        {"C:\\NADA\\", "O sistema não pode encontrar o caminho especificado."},
        {"Q:\\OLVAXEN\\", "O sistema não pode encontrar o caminho especificado."},
        {kLocal + "leia.txt\\", "O nome do diretório é inválido."},
    };
    for (const auto& c : cases) {
        // The log is cleared before each case, so each compares only its own two lines.
        sandbox.form->RichEdit1.log.MutableLines().clear();
        EXPECT_FALSE(Get("a.zip", c.folder));
        EXPECT_EQ(sandbox.LogLines(), (std::vector<std::string>{DownloadLine("a.zip", c.folder),
                                                                "*** Erro: Get , a.zip " + c.folder + " " + c.error}));
    }
}

// A folder nobody may write into: read-only permissions, and for a super-user, who ignores
// them, the immutable attribute. Restored at the end so that the drive map can be removed.
class LockedFolder {
public:
    // Taking away the write permission is tried first; the immutable attribute is tried only when
    // the folder is still writable after that.
    explicit LockedFolder(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (Writable())
            immutable_ = std::system(("chattr +i '" + folder.string() + "' 2>/dev/null").c_str()) == 0;
        // Locked reflects a real probe after both steps, not whether either step claimed success.
        locked_ = !Writable();
    }
    ~LockedFolder() {
        if (immutable_)
            (void)std::system(("chattr -i '" + folder_.string() + "'").c_str());
        // Full owner permissions come back last, after the attribute is cleared.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
    bool Locked() const { return locked_; }

private:
    bool Writable() const {
        // A stream that opened means a file could be created; the probe file is removed straight
        // away.
        const bool written = static_cast<bool>(std::ofstream(folder_ / "sonda"));
        std::filesystem::remove(folder_ / "sonda");
        return written;
    }
    std::filesystem::path folder_;
    bool immutable_ = false;
    bool locked_ = false;
};

TEST_F(GetFileFtpTest, UnwritableLocalFolder) {
    server.Put(kFolder + "/a.zip", "a");
    const LockedFolder locked(sandbox.drives.Host("C:\\OLVAXEN\\bloqueada"));
    // Where neither step made the folder read-only, the test is skipped rather than failed.
    if (!locked.Locked())
        GTEST_SKIP() << "no way to make a folder read-only here";
    EXPECT_FALSE(Get("a.zip", "C:\\OLVAXEN\\bloqueada\\"));
    // Only the last line is checked: the refusal of the create shows as an access-denied error.
    EXPECT_EQ(sandbox.LogLines().back(), "*** Erro: Get , a.zip C:\\OLVAXEN\\bloqueada\\ Acesso negado.");
}

TEST_F(GetFileFtpTest, WrongPasswordIsOneConnectLine) {
    sandbox.drives.settings.ftpPassword = "errada";
    // The changed password takes effect only after the rebuild.
    sandbox.Rebuild();
    EXPECT_FALSE(Get("a.zip"));
    // The login is refused before the Download line, so the Connect error is the only line.
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{"*** Erro Connect: 530 Authentication failed."});
}

TEST_F(GetFileFtpTest, ClosedPortIsOneConnectLine) {
    const test::ClosedPort closed;
    sandbox.drives.settings.ftpPort = closed.Number();
    sandbox.Rebuild();
    EXPECT_FALSE(Get("a.zip"));
    // The message names the host and the port that was tried.
    EXPECT_EQ(sandbox.LogLines(),
              std::vector<std::string>{"*** Erro Connect: Não foi possível conectar ao servidor 127.0.0.1, porta " +
                                       std::to_string(closed.Number())});
}

// A server that takes the connection and never says a word: the connection bound of the
// settings ends the wait, and the window's events ran meanwhile.
TEST_F(GetFileFtpTest, SilentServerIsOneConnectLineAtTheConnectionBound) {
    const test::SilentPort silent;
    sandbox.drives.settings.ftpPort = silent.Number();
    // A one-second bound; the line reports the same bound.
    sandbox.drives.settings.ftpConnectSeconds = 1;
    sandbox.Rebuild();
    EXPECT_FALSE(Get("a.zip"));
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{"*** Erro Connect: Tempo de conexão esgotado: o servidor "
                                                           "não respondeu em 1 s"});
    EXPECT_GT(sandbox.host.pumps, 0);
}

// A connection that takes more than a second says so in the wait line, and "Parar de esperar"
// gives it up at once with a line that says so; the line goes when the wait ends.
TEST_F(GetFileFtpTest, ASlowConnectionShowsTheWaitLineAndCanBeGivenUp) {
    const test::SilentPort silent;
    sandbox.drives.settings.ftpPort = silent.Number();
    // A long bound, so only the button can end this wait.
    sandbox.drives.settings.ftpConnectSeconds = 60;
    struct PressingHost : test::RecordingHost {
        app::TForm1* form = nullptr;
        std::vector<std::string> shown;
        void ProcessMessages() override {
            // Acts on the first pump that finds the wait label and its button both visible; the
            // empty check records the caption once and clicks once.
            if (form->Label32.Visible() && form->BitBtn21.Visible() && shown.empty()) {
                shown.push_back(form->Label32.Caption());
                form->BitBtn21.Click();
            }
        }
    } host;
    // A separate form built on this host, so its pumps go through the override.
    app::TForm1 form(model::Services{sandbox.os->Services(), host, sandbox.drives.settings});
    host.form = &form;
    const std::string target = "127.0.0.1:" + std::to_string(silent.Number());
    EXPECT_FALSE(getFileFtp(form, kFolder, kLocal, "a.zip"));
    ASSERT_EQ(host.shown.size(), 1u);
    // After one second the wait line shows the target and how long the wait has lasted.
    EXPECT_EQ(host.shown[0], "Conectando a " + target + " há 00:00:01");
    ASSERT_EQ(form.RichEdit1.log.Lines().size(), 1u);
    // Compared as a prefix, because the seconds waited vary; "00:00:0" accepts any wait under ten
    // seconds.
    EXPECT_EQ(form.RichEdit1.log.Lines()[0].text.rfind(
                  "*** Erro Connect: Parei de esperar a conexão com " + target + " após 00:00:0", 0),
              0u)
        << form.RichEdit1.log.Lines()[0].text;
    // After the wait, the label and button are hidden again and the stopWaiting flag is back to
    // false.
    EXPECT_FALSE(form.Label32.Visible());
    EXPECT_FALSE(form.BitBtn21.Visible());
    EXPECT_FALSE(form.stopWaiting);
}

TEST_F(GetFileFtpTest, AbandoningTheRunStopsTheDownload) {
    // 8 MiB plus three bytes, large enough that the transfer is still running when the abandon is
    // requested.
    server.Put(kFolder + "/grande.zip", Package(8 * 1024 * 1024));
    sandbox.drives.WriteFile(kLocal + "grande.zip", "anterior");
    struct AbandoningHost : test::RecordingHost {
        model::FormModel* form = nullptr;
        // The close is confirmed once the data starts: the gauge has taken the file's size.
        void ProcessMessages() override {
            // Every pump after the size is known requests the abandon again.
            if (form->Gauge1.MaxValue() > 1000000)
                form->RequestAbandon();
        }
    } host;
    model::FormModel form(model::Services{sandbox.os->Services(), host, sandbox.drives.settings});
    host.form = &form;
    EXPECT_FALSE(getFileFtp(form, kFolder, kLocal, "grande.zip"));
    // The Download line and the Get error for the interrupted transfer.
    ASSERT_EQ(form.RichEdit1.log.Lines().size(), 2u);
    EXPECT_EQ(form.RichEdit1.log.Lines()[1].text,
              "*** Erro: Get , grande.zip " + kLocal + " Transferência interrompida");
    // The older local file keeps its content.
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "grande.zip"), "anterior");
    // The gauge ends full even though the download stopped.
    EXPECT_EQ(form.Gauge1.Progress(), form.Gauge1.MaxValue());
}

class GetFileFtpSilentTest : public GetFileFtpTest {
protected:
    // Silent on the package only: the sums before it arrive.
    explicit GetFileFtpSilentTest(std::vector<std::string> options = {}) : GetFileFtpTest(Silent(options)) {}

    static std::vector<std::string> Silent(std::vector<std::string> options) {
        // Appends the option pair that silences the server for that one command, after any options
        // the subclass gave.
        options.insert(options.end(), {"--silent-on", "RETR a.zip"});
        return options;
    }

    // Shared by both silent fixtures: a one-second stall bound and a 1003-byte package that never
    // arrives.
    void ExpectTheStallLine() {
        server.Put(kFolder + "/a.zip", Package(1000));
        sandbox.drives.settings.ftpStallSeconds = 1;
        sandbox.Rebuild();
        EXPECT_FALSE(Get("a.zip"));
        EXPECT_EQ(sandbox.LogLines(),
                  (std::vector<std::string>{DownloadLine("a.zip"),
                                            "*** Erro: Get , a.zip " + kLocal +
                                                " Tempo esgotado: o servidor ficou 1 s sem responder"}));
        // No temporary file from the stalled download is left.
        EXPECT_EQ(LocalNames(), std::vector<std::string>{"leia.txt"});
    }
};

TEST_F(GetFileFtpSilentTest, AServerSilentAfterTheRequestFailsAtTheStallBound) {
    ExpectTheStallLine();
}

// The replies before the request take a while, so the silence begins well after the
// transfer did: it is still a silence, not a slow transfer.
class GetFileFtpSlowRepliesSilentTest : public GetFileFtpSilentTest {
protected:
    // Adds a reply delay to the silence on the package.
    GetFileFtpSlowRepliesSilentTest() : GetFileFtpSilentTest({"--reply-delay", "0.4"}) {}
};

TEST_F(GetFileFtpSlowRepliesSilentTest, ASilenceAfterSlowRepliesIsStillTheStallBound) {
    ExpectTheStallLine();
}

class GetFileFtpDroppingTest : public GetFileFtpTest {
protected:
    // Every data transfer is cut after 300,000 bytes.
    GetFileFtpDroppingTest() : GetFileFtpTest({"--drop-after", "300000"}) {}
};

// Every try breaks off 300,000 bytes further on; the third is the last.
TEST_F(GetFileFtpDroppingTest, LostDataConnectionKeepsTheOldFileWhenEveryTryFails) {
    server.Put(kFolder + "/pacote.zip", Package(2 * 1024 * 1024));
    sandbox.drives.WriteFile(kLocal + "pacote.zip", "anterior");
    EXPECT_FALSE(Get("pacote.zip"));
    const auto lines = sandbox.LogLines();
    // Download, two retry lines and the final error: three tries in all.
    ASSERT_EQ(lines.size(), 4u);
    // Each new try asks again for the last 64 KiB it has, to see that the server goes on where asked.
    EXPECT_EQ(lines[1], "Tentando de novo (2/3) a partir de 0,3 MB: pacote.zip");
    EXPECT_EQ(lines[2], "Tentando de novo (3/3) a partir de 0,5 MB: pacote.zip");
    EXPECT_EQ(lines[3].rfind("*** Erro: Get , pacote.zip " + kLocal + " ", 0), 0u) << lines[3];
    // The older file is kept when every try fails.
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "pacote.zip"), "anterior");
    EXPECT_EQ(LocalNames(), (std::vector<std::string>{"leia.txt", "pacote.zip"}));
}

TEST_F(GetFileFtpDroppingTest, OneTryAllowedFailsAtTheFirstBreak) {
    server.Put(kFolder + "/pacote.zip", Package(1024 * 1024));
    // One try allowed: there is no retry line and no pause, which the pauses list checks.
    sandbox.drives.settings.ftpTries = 1;
    sandbox.Rebuild();
    EXPECT_FALSE(Get("pacote.zip"));
    const auto lines = sandbox.LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("*** Erro: Get , pacote.zip " + kLocal + " ", 0), 0u) << lines[1];
    EXPECT_TRUE(sandbox.host.pauses.empty());
}

// The offsets a download asked to start from; "REST 0" goes with the size query.
std::vector<std::string> RestCommands(const std::vector<std::string>& commands) {
    // Keeps only the REST commands that ask for a nonzero offset.
    std::vector<std::string> rest;
    std::copy_if(commands.begin(), commands.end(), std::back_inserter(rest),
                 [](const std::string& command) { return command.rfind("REST ", 0) == 0 && command != "REST 0"; });
    return rest;
}

// The first two downloads break off after 1 MiB each; every try goes on where the last stopped.
class GetFileFtpDroppedTwiceTest : public GetFileFtpTest {
protected:
    // The first two transfers are cut after 1,048,576 bytes each.
    GetFileFtpDroppedTwiceTest() : GetFileFtpTest({"--drop-after", "1048576", "--drop-times", "2"}) {}
};

TEST_F(GetFileFtpDroppedTwiceTest, ArrivesWholeOnTheThirdTryReadingEachByteOnce) {
    const std::string bytes = Package(3 * 1024 * 1024);
    server.Put(kFolder + "/pacote.zip", bytes);
    sandbox.drives.WriteFile(kLocal + "pacote.zip", "anterior");
    Form().passMilliseconds = 1000; // the host records the pauses it is asked for

    ASSERT_TRUE(Get("pacote.zip"));

    // The first try stops at 1,048,576 bytes (1,0 MB). The second asks from 983,040 and receives
    // another 1,048,576 bytes, ending at 2,031,616 (1,9 MB), which the third try completes.
    EXPECT_EQ(sandbox.LogLines(), (std::vector<std::string>{DownloadLine("pacote.zip"),
                                                            "Tentando de novo (2/3) a partir de 1,0 MB: pacote.zip",
                                                            "Tentando de novo (3/3) a partir de 1,9 MB: pacote.zip"}));
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "pacote.zip"), bytes);
    // Each new try asks again for the last 64 KiB it has, to see that the server goes on where asked.
    EXPECT_EQ(RestCommands(server.Commands()), (std::vector<std::string>{"REST 983040", "REST 1966080"}));
    // The pause before each new try is longer than the one before.
    ASSERT_EQ(sandbox.host.pauses.size(), 2u);
    EXPECT_LT(sandbox.host.pauses[0], sandbox.host.pauses[1]);
    // The gauge ends at the full size, with no byte counted twice.
    EXPECT_EQ(Form().Gauge1.Progress(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(LocalNames(), (std::vector<std::string>{"leia.txt", "pacote.zip"}));
}

// A server that cannot skip what arrived sends the whole file again.
class GetFileFtpNoRestTest : public GetFileFtpTest {
protected:
    // One cut after 1 MiB, and REST is always refused.
    GetFileFtpNoRestTest() : GetFileFtpTest({"--drop-after", "1048576", "--drop-times", "1", "--refuse", "REST"}) {}
};

TEST_F(GetFileFtpNoRestTest, StartsOverFromTheFirstByte) {
    const std::string bytes = Package(2 * 1024 * 1024);
    server.Put(kFolder + "/pacote.zip", bytes);
    ASSERT_TRUE(Get("pacote.zip"));
    // The second try is refused at REST and receives nothing, so the file goes back to no bytes;
    // the third try, from 0,0 MB, receives the whole file.
    EXPECT_EQ(sandbox.LogLines(), (std::vector<std::string>{DownloadLine("pacote.zip"),
                                                            "Tentando de novo (2/3) a partir de 1,0 MB: pacote.zip",
                                                            "Tentando de novo (3/3) a partir de 0,0 MB: pacote.zip"}));
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "pacote.zip"), bytes);
}

TEST_F(GetFileFtpTest, PackageUnlikeItsPublishedSumIsNotKept) {
    const std::string bytes = Package(300000);
    server.Put(kFolder + "/pacote.zip", bytes);
    std::string corrupted = bytes;
    // One bit flipped in the middle of the package.
    corrupted[150000] = static_cast<char>(corrupted[150000] ^ 1);
    // The served bytes are replaced while the published sum stays the one for the uncorrupted
    // bytes, as the expected line shows.
    server.PutUnlisted(kFolder + "/pacote.zip", corrupted);
    sandbox.drives.WriteFile(kLocal + "pacote.zip", "anterior");

    EXPECT_FALSE(Get("pacote.zip"));

    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{DownloadLine("pacote.zip"),
                                        "*** Pacote corrompido: pacote.zip (SHA-256 diferente do servidor)"}));
    // The corrupted package never replaces the older file, and no temporary file is left.
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "pacote.zip"), "anterior");
    EXPECT_EQ(LocalNames(), (std::vector<std::string>{"leia.txt", "pacote.zip"}));
}

TEST_F(GetFileFtpTest, SumsAreReadOncePerFolderAndRun) {
    server.Put(kFolder + "/a.zip", "conteudo a");
    server.Put(kFolder + "/b.zip", "conteudo b");
    ASSERT_TRUE(Get("a.zip"));
    ASSERT_TRUE(Get("b.zip"));
    // Three downloads in one run; the sums file is read once for the folder.
    ASSERT_TRUE(Get("a.zip"));
    const auto commands = server.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "RETR SHA256SUMS"), 1);
    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{DownloadLine("a.zip"), DownloadLine("b.zip"), DownloadLine("a.zip")}));
}

// A folder that publishes no sums, or a package its sums do not name: taken unchecked, the
// folder said once; or, when the settings require a sum, refused before any byte is fetched.
TEST_F(GetFileFtpTest, PackagesWithoutASum) {
    const std::string bare = "/www/olvaxen/publico/NFe";
    // This folder has no published sums at all.
    server.PutUnlisted(bare + "/a.zip", "conteudo a");
    server.PutUnlisted(bare + "/b.zip", "conteudo b");
    // In the folder that has sums, but not named in them.
    server.PutUnlisted(kFolder + "/c.zip", "conteudo c");
    struct Case {
        bool require;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false,
         {"Download: " + bare + "/a.zip -> " + kLocal + "a.zip",
          "Sem SHA256SUMS em " + bare + ": pacotes dessa pasta usados sem conferência",
          "Download: " + bare + "/b.zip -> " + kLocal + "b.zip", DownloadLine("c.zip")}},
        {true,
         {"Download: " + bare + "/a.zip -> " + kLocal + "a.zip",
          "*** Pacote sem SHA-256 no servidor: a.zip (exigir_sha256 = sim)",
          "Download: " + bare + "/b.zip -> " + kLocal + "b.zip",
          "*** Pacote sem SHA-256 no servidor: b.zip (exigir_sha256 = sim)", DownloadLine("c.zip"),
          "*** Pacote sem SHA-256 no servidor: c.zip (exigir_sha256 = sim)"}},
    };
    for (const Case& c : cases) {
        sandbox.drives.settings.requireSha256 = c.require;
        sandbox.Rebuild();
        EXPECT_EQ(getFileFtp(Form(), bare, kLocal, "a.zip"), !c.require);
        EXPECT_EQ(getFileFtp(Form(), bare, kLocal, "b.zip"), !c.require);
        EXPECT_EQ(Get("c.zip"), !c.require);
        EXPECT_EQ(sandbox.LogLines(), c.lines) << c.require;
        // c.zip exists only when it was accepted, and it is removed so the next case starts
        // without it.
        EXPECT_EQ(std::filesystem::exists(sandbox.drives.Host(kLocal + "c.zip")), !c.require);
        std::filesystem::remove(sandbox.drives.Host(kLocal + "c.zip"));
    }
}

class GetFileFtpNoSizeTest : public GetFileFtpTest {
protected:
    // The server refuses SIZE, so the download starts without knowing the size.
    GetFileFtpNoSizeTest() : GetFileFtpTest({"--refuse", "SIZE"}) {}
};

TEST_F(GetFileFtpNoSizeTest, WithoutASizeTheGaugeShowsActivityAndTheFileArrives) {
    const std::string bytes = Package(1024 * 1024);
    server.Put(kFolder + "/pacote.zip", bytes);
    GaugeRecorder gauge(Form().Gauge1);
    Form().SetObserver(&gauge);
    ASSERT_TRUE(Get("pacote.zip"));
    Form().SetObserver(nullptr);
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "pacote.zip"), bytes);
    // Without a size, the gauge showed activity for a while; at the end it is determinate and
    // full, with the size that actually arrived.
    EXPECT_TRUE(std::any_of(gauge.states.begin(), gauge.states.end(), [](const auto& s) { return s.indeterminate; }));
    EXPECT_FALSE(Form().Gauge1.Indeterminate());
    EXPECT_EQ(Form().Gauge1.MaxValue(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(Form().Gauge1.Progress(), Form().Gauge1.MaxValue());
}

class GetFileFtpHangUpTest : public GetFileFtpTest {
protected:
    // The server hangs up on the size query.
    GetFileFtpHangUpTest() : GetFileFtpTest({"--hang-up-on", "SIZE"}) {}
};

TEST_F(GetFileFtpHangUpTest, FailedSizeQueryIsOneLine) {
    EXPECT_FALSE(Get("pacote.zip"));
    const auto lines = sandbox.LogLines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = "*** Erro ao coletar o tamanho do arquivo pacote.zip : ";
    EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    // One line: the prefix followed by some error text.
    EXPECT_GT(lines[0].size(), prefix.size());
}

// A careless server echoes the password in its refusal.
class GetFileFtpEchoingTest : public GetFileFtpTest {
protected:
    // The server puts the configured password in its reply to PASS.
    GetFileFtpEchoingTest() : GetFileFtpTest({"--answer", "PASS=530 Senha {password} recusada."}) {}
};

TEST_F(GetFileFtpEchoingTest, AnEchoedPasswordIsMasked) {
    EXPECT_FALSE(Get("a.zip"));
    // The echoed password is logged as ****.
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{"*** Erro Connect: 530 Senha **** recusada."});
}

// A hostile one puts a line break and a success banner into its reply.
class GetFileFtpForgingTest : public GetFileFtpTest {
protected:
    static constexpr const char* kBanner =
        "    <<< PARABENS SISTEMA INSTALADO COM SUCESSO >>> Tempo decorrido: 00:00:01";
    // The reply carries the password and a line break followed by the banner.
    GetFileFtpForgingTest() : GetFileFtpTest({"--answer", std::string("CWD=550 Pasta de {password}\\r") + kBanner}) {}
};

TEST_F(GetFileFtpForgingTest, AReplyStaysOneLineWithThePasswordMasked) {
    EXPECT_FALSE(Get("a.zip"));
    // The break character is logged as '?', so the banner stays on the Connect error line and
    // cannot pass for a line of its own.
    EXPECT_EQ(sandbox.LogLines(),
              std::vector<std::string>{"*** Erro ChangeDir(" + kFolder + ") 550 Pasta de ****?" + kBanner});
}

// Reuses the download fixture for its server and sandbox; uploads go to a different server folder.
class PutFileFtpTest : public GetFileFtpTest {
protected:
    bool Put(const std::string& password, const std::string& name = "f24-01-02 030405.txt") {
        return PutFileFtp(Form(), FtpServer::kUser, password, "127.0.0.1", "/www/olvaxen/instalacoes",
                          "C:\\OLVAXEN\\tmp\\", name);
    }
    using FtpServer = test::FtpServer;
};

// Two uploads of different contents to the same name.
TEST_F(PutFileFtpTest, AppendsToTheServerFileAndLogsNothing) {
    sandbox.drives.WriteFile("C:\\OLVAXEN\\tmp\\f24-01-02 030405.txt", "primeira execução\r\n");
    ASSERT_TRUE(Put(FtpServer::kPassword));
    sandbox.drives.WriteFile("C:\\OLVAXEN\\tmp\\f24-01-02 030405.txt", "segunda execução\r\n");
    ASSERT_TRUE(Put(FtpServer::kPassword));
    // The server file holds both contents, in the order they were sent.
    EXPECT_EQ(server.Read("/www/olvaxen/instalacoes/f24-01-02 030405.txt"),
              "primeira execução\r\nsegunda execução\r\n");
    // A successful upload logs nothing.
    EXPECT_TRUE(sandbox.LogLines().empty());
    // Two sessions, one after the other.
    EXPECT_EQ(server.Commands(),
              (std::vector<std::string>{"USER olvaxen", "PASS ****", "PWD", "CWD /www/olvaxen/instalacoes", "EPSV",
                                        "TYPE I", "APPE f24-01-02 030405.txt", "QUIT", "USER olvaxen", "PASS ****",
                                        "PWD", "CWD /www/olvaxen/instalacoes", "EPSV", "TYPE I",
                                        "APPE f24-01-02 030405.txt", "QUIT"}));
}

TEST_F(PutFileFtpTest, FailuresReturnFalseAndLogNothing) {
    sandbox.drives.WriteFile("C:\\OLVAXEN\\tmp\\f.txt", "log");
    // A wrong password, then a local file that does not exist; both fail without logging.
    EXPECT_FALSE(Put("errada", "f.txt"));
    EXPECT_FALSE(Put(FtpServer::kPassword, "nenhum.txt"));
    EXPECT_TRUE(sandbox.LogLines().empty());
    // Neither failure leaves a file on the server.
    EXPECT_FALSE(std::filesystem::exists(server.Local("/www/olvaxen/instalacoes/f.txt")));
    EXPECT_FALSE(std::filesystem::exists(server.Local("/www/olvaxen/instalacoes/nenhum.txt")));
}

} // namespace
} // namespace olv::transfer
