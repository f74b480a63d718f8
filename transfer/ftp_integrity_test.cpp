// A package is used only as the maker published it: its sums are read in every form they may
// take, a failure to read them refuses the package, and a download that went on after a break
// never joins the bytes of two different files.
#include "platform/sha256.h"
#include "tests/support/ftp_server.h"
#include "tests/support/sandbox.h"
#include "transfer/transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

namespace olv::transfer {
namespace {

const std::string kFolder = "/www/olvaxen/publico/instaladores";
// A folder without a sums file: only the download's own checks guard what arrives.
const std::string kBare = "/www/olvaxen/publico/NFe";
const std::string kLocal = "C:\\OLVAXEN\\install\\";

std::string Bytes(size_t size, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

std::string Sha256Hex(const std::string& bytes) {
    platform::Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.HexDigest();
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class IntegrityTest : public ::testing::Test {
protected:
    explicit IntegrityTest(const std::vector<std::string>& options = {}) : server(options) {
        server.Configure(sandbox.drives.settings);
        sandbox.drives.settings.requireSha256 = false;
        sandbox.Rebuild();
        sandbox.drives.WriteFile(kLocal + "leia.txt", "x");
    }
    bool Get(const std::string& folder, const std::string& name) {
        return getFileFtp(*sandbox.form, folder, kLocal, name);
    }
    std::string Download(const std::string& folder, const std::string& name) const {
        return "Download: " + folder + "/" + name + " -> " + kLocal + name;
    }
    bool Arrived(const std::string& name) const { return std::filesystem::exists(sandbox.drives.Host(kLocal + name)); }
    long Requests(const std::string& command) const {
        const auto commands = server.Commands();
        return std::count(commands.begin(), commands.end(), command);
    }
    // The server's folder publishes `sums` and holds a package unlike the one they name.
    void PublishTampered(const std::string& sums) {
        server.PutUnlisted(kFolder + "/SHA256SUMS", sums);
        server.PutUnlisted(kFolder + "/olvaxen.zip", "pacote adulterado");
    }

    test::FtpServer server;
    test::FormSandbox sandbox;
};

const std::string kGenuine = "pacote do fabricante";

// Whatever form the sums take, a package unlike its sum is not kept, and the genuine one is.
TEST_F(IntegrityTest, ASumInAnyReadableFormChecksThePackage) {
    const std::string hex = Sha256Hex(kGenuine);
    const std::string forms[] = {
        hex + " *olvaxen.zip\n",
        hex + "  olvaxen.zip\r\n",
        "\xEF\xBB\xBF" + hex + "  olvaxen.zip\n",
        Upper(hex) + "  olvaxen.zip\n",
        "SHA256 (olvaxen.zip) = " + hex + "\n",
        hex + " olvaxen.zip",
    };
    for (const std::string& sums : forms) {
        sandbox.Rebuild();
        PublishTampered(sums);
        EXPECT_FALSE(Get(kFolder, "olvaxen.zip")) << sums;
        EXPECT_EQ(sandbox.LogLines(),
                  (std::vector<std::string>{Download(kFolder, "olvaxen.zip"),
                                            "*** Pacote corrompido: olvaxen.zip (SHA-256 diferente do servidor)"}))
            << sums;
        EXPECT_FALSE(Arrived("olvaxen.zip")) << sums;

        sandbox.Rebuild();
        server.PutUnlisted(kFolder + "/olvaxen.zip", kGenuine);
        EXPECT_TRUE(Get(kFolder, "olvaxen.zip")) << sums;
        EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "olvaxen.zip"), kGenuine);
        std::filesystem::remove(sandbox.drives.Host(kLocal + "olvaxen.zip"));
    }
}

// A sums file that names the package only where it cannot be read refuses it before any of its
// bytes is fetched; a package it does not name at all is used as before.
TEST_F(IntegrityTest, APackageNamedOnlyInAnUnreadableLineIsRefused) {
    const std::string hex = Sha256Hex(kGenuine);
    const std::string broken = hex.substr(1) + "  olvaxen.zip";
    PublishTampered(broken + "\n" + hex + "  outro.zip\n");
    server.PutUnlisted(kFolder + "/velho-olvaxen.zip", "sem soma");

    EXPECT_FALSE(Get(kFolder, "olvaxen.zip"));
    EXPECT_TRUE(Get(kFolder, "velho-olvaxen.zip"));

    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{Download(kFolder, "olvaxen.zip"),
                                        "*** Pacote recusado: olvaxen.zip aparece em SHA256SUMS numa linha ilegível (" +
                                            broken + ")",
                                        Download(kFolder, "velho-olvaxen.zip")}));
    EXPECT_FALSE(Arrived("olvaxen.zip"));
    EXPECT_EQ(Requests("RETR olvaxen.zip"), 0);
}

// The sums file cannot be had for a while: a 450 answer, then the connection dropped.
class SumsOnceRefusedTest : public IntegrityTest {
protected:
    SumsOnceRefusedTest()
        : IntegrityTest({"--answer", "RETR SHA256SUMS=450 Arquivo ocupado.", "--answer-times", "1"}) {}
};

TEST_F(SumsOnceRefusedTest, ATransientRefusalIsTriedAgainAndTheSumsStillCheck) {
    PublishTampered(Sha256Hex(kGenuine) + "  olvaxen.zip\n");
    EXPECT_FALSE(Get(kFolder, "olvaxen.zip"));
    EXPECT_EQ(
        sandbox.LogLines(),
        (std::vector<std::string>{Download(kFolder, "olvaxen.zip"), "Tentando de novo (2/3): SHA256SUMS em " + kFolder,
                                  "*** Pacote corrompido: olvaxen.zip (SHA-256 diferente do servidor)"}));
    EXPECT_EQ(Requests("RETR SHA256SUMS"), 2);
}

class SumsNeverReadTest : public IntegrityTest, public ::testing::WithParamInterface<std::vector<std::string>> {
protected:
    SumsNeverReadTest() : IntegrityTest(GetParam()) {}
};

TEST_P(SumsNeverReadTest, EveryTryFailsAndThePackageIsRefused) {
    PublishTampered(Sha256Hex(kGenuine) + "  olvaxen.zip\n");
    EXPECT_FALSE(Get(kFolder, "olvaxen.zip"));
    const auto lines = sandbox.LogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Tentando de novo (2/3): SHA256SUMS em " + kFolder);
    EXPECT_EQ(lines[2], "Tentando de novo (3/3): SHA256SUMS em " + kFolder);
    const std::string refusal =
        "*** Erro: Get , olvaxen.zip " + kLocal + " não foi possível ler SHA256SUMS de " + kFolder + " (";
    EXPECT_EQ(lines[3].rfind(refusal, 0), 0u) << lines[3];
    EXPECT_EQ(lines[3].substr(lines[3].size() - 18), "); pacote recusado") << lines[3];
    EXPECT_FALSE(Arrived("olvaxen.zip"));
    EXPECT_EQ(Requests("RETR olvaxen.zip"), 0);
    EXPECT_EQ(Requests("RETR SHA256SUMS"), 3);
}

INSTANTIATE_TEST_SUITE_P(Failures, SumsNeverReadTest,
                         ::testing::Values(std::vector<std::string>{"--answer", "RETR SHA256SUMS=450 Arquivo ocupado."},
                                           std::vector<std::string>{"--hang-up-on", "RETR SHA256SUMS"}));

// A refusal before the first byte is not a break: the package is asked for once.
class PackageRefusedTest : public IntegrityTest {
protected:
    PackageRefusedTest() : IntegrityTest({"--answer", "RETR olvaxen.zip=450 Arquivo ocupado."}) {}
};

TEST_F(PackageRefusedTest, ARefusalBeforeAnyByteIsNotTriedAgain) {
    server.Put(kFolder + "/olvaxen.zip", kGenuine);
    EXPECT_FALSE(Get(kFolder, "olvaxen.zip"));
    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{Download(kFolder, "olvaxen.zip"),
                                        "*** Erro: Get , olvaxen.zip " + kLocal + " 450 Arquivo ocupado."}));
    EXPECT_EQ(Requests("RETR olvaxen.zip"), 1);
    EXPECT_TRUE(sandbox.host.pauses.empty());
}

// The first download breaks off after 1 MiB; the server then misbehaves on the next try.
class ResumedDownloadTest : public IntegrityTest, public ::testing::WithParamInterface<std::vector<std::string>> {
protected:
    static std::vector<std::string> Options(std::vector<std::string> more) {
        more.insert(more.end(), {"--drop-after", "1048576", "--drop-times", "1"});
        return more;
    }
    ResumedDownloadTest() : IntegrityTest(Options(GetParam())) {}
};

// A server that sends from the first byte after accepting REST, or whose file was changed,
// rewritten or cut between the tries: the file that arrives is the server's file as it is now,
// whole, never a mix of two.
TEST_P(ResumedDownloadTest, TheFileIsTheServersWholeFile) {
    server.PutUnlisted(kBare + "/olvaxen.zip", Bytes(3145999));
    ASSERT_TRUE(Get(kBare, "olvaxen.zip"));
    const std::string now = server.Read(kBare + "/olvaxen.zip");
    const std::string arrived = sandbox.drives.ReadFile(kLocal + "olvaxen.zip");
    EXPECT_EQ(arrived.size(), now.size());
    EXPECT_TRUE(arrived == now);
    const auto lines = sandbox.LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("desde o início") != std::string::npos;
    })) << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Servers, ResumedDownloadTest,
                         ::testing::Values(std::vector<std::string>{"--ignore-rest"},
                                           std::vector<std::string>{"--change-after-drop", "rewrite"},
                                           std::vector<std::string>{"--change-after-drop", "shrink:2000000"},
                                           std::vector<std::string>{"--change-after-drop", "shrink:300000"}));

// A server whose fault most of the download's checks miss: the file that arrives is
// still the server's file as it is now, and the log says what was found.
struct Misbehaviour {
    std::vector<std::string> options;
    std::string line; // a line the log must hold
};

class OneCheckAloneTest : public IntegrityTest, public ::testing::WithParamInterface<Misbehaviour> {
protected:
    static std::vector<std::string> Options(std::vector<std::string> more) {
        more.insert(more.end(), {"--drop-after", "1048576", "--drop-times", "1"});
        return more;
    }
    OneCheckAloneTest() : IntegrityTest(Options(GetParam().options)) {}
};

TEST_P(OneCheckAloneTest, TheFileIsWholeAndTheLogSaysWhy) {
    server.PutUnlisted(kBare + "/olvaxen.zip", Bytes(3145999));
    ASSERT_TRUE(Get(kBare, "olvaxen.zip"));
    EXPECT_TRUE(sandbox.drives.ReadFile(kLocal + "olvaxen.zip") == server.Read(kBare + "/olvaxen.zip"));
    const auto lines = sandbox.LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end()) << ::testing::PrintToString(lines);
}

const std::string kStartedOver = "O servidor não retomou olvaxen.zip de onde parou: baixado de novo desde o início";
const std::string kChanged = "olvaxen.zip mudou no servidor entre as tentativas: baixado de novo desde o início";

INSTANTIATE_TEST_SUITE_P(
    Servers, OneCheckAloneTest,
    ::testing::Values(
        // 226 after the first 1 MiB, a download cut short that the server calls complete.
        Misbehaviour{{"--drop-as-complete"}, "Tentando de novo (2/3) a partir de 1,0 MB: olvaxen.zip"},
        // Changed after the break, past the bytes already here: only the new size or time shows it.
        Misbehaviour{{"--change-after-drop", "rewrite-from:2000000"}, kChanged},
        // Changed with size and time kept: only the bytes read again before the break show it.
        Misbehaviour{{"--change-after-drop", "rewrite-same-time"}, kStartedOver}));

// Without a size from the server, the bytes of a broken try cannot be shown to fit the rest.
class ResumedWithoutSizeTest : public IntegrityTest {
protected:
    ResumedWithoutSizeTest() : IntegrityTest({"--refuse", "SIZE", "--drop-after", "1048576", "--drop-times", "1"}) {}
};

TEST_F(ResumedWithoutSizeTest, StartsOverFromTheFirstByte) {
    const std::string bytes = Bytes(2 * 1024 * 1024);
    server.PutUnlisted(kBare + "/olvaxen.zip", bytes);
    ASSERT_TRUE(Get(kBare, "olvaxen.zip"));
    EXPECT_TRUE(sandbox.drives.ReadFile(kLocal + "olvaxen.zip") == bytes);
    const auto lines = sandbox.LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "O servidor não informou o tamanho de olvaxen.zip: baixado de novo desde o início"),
              lines.end());
}

// A try that goes on after a break counts its bytes from where it went on: the gauge never
// runs back.
class ResumedProgressTest : public IntegrityTest {
protected:
    ResumedProgressTest() : IntegrityTest({"--drop-after", "1048576", "--drop-times", "1"}) {}
};

TEST_F(ResumedProgressTest, PositionsNeverRunBack) {
    const std::string bytes = Bytes(3 * 1024 * 1024);
    server.Put(kFolder + "/olvaxen.zip", bytes);
    model::RunLog log;
    test::RecordingProgress progress;
    model::RunContext run(sandbox.os->Services(), sandbox.host, sandbox.drives.settings, log, progress);
    ASSERT_TRUE(getFileFtp(run, kFolder, kLocal, "olvaxen.zip"));
    std::int64_t last = 0;
    bool beyondTheBreak = false;
    for (const std::string& report : progress.reports) {
        if (report.rfind("position ", 0) != 0)
            continue;
        const std::int64_t position = std::stoll(report.substr(9));
        EXPECT_GE(position, last) << report;
        last = position;
        beyondTheBreak = beyondTheBreak || position > 1048576;
    }
    EXPECT_TRUE(beyondTheBreak);
    EXPECT_EQ(last, static_cast<std::int64_t>(bytes.size()));
}

} // namespace
} // namespace olv::transfer
