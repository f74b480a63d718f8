// Packages from the site's server (S: of a temporary drive map) against the maker's server
// fixture on 127.0.0.1: a copy is used only when a sum proves it, anything else is fetched.
#include "transfer/site_copy.h"

#include "platform/sha256.h"
#include "tests/support/ftp_server.h"
#include "tests/support/sandbox.h"
#include "tests/support/sync_calls.h"
#include "transfer/transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace olv::transfer {
namespace {

const std::string kFolder = "/www/olvaxen/publico/programas";
const std::string kLocal = "C:\\olvaxen\\install\\";
const std::string kServerCopy = "S:\\olvaxen\\install\\olvaxen.zip";
const std::string kFromServerLine = "Do servidor: " + kServerCopy + " -> " + kLocal + "olvaxen.zip";

std::string Bytes(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    return bytes;
}

std::string Sum(const std::string& bytes) {
    platform::Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.HexDigest();
}

bool Fetched(const std::vector<std::string>& commands) {
    return std::any_of(commands.begin(), commands.end(),
                       [](const std::string& c) { return c.rfind("RETR olvaxen.zip", 0) == 0; });
}

class SiteCopyTest : public ::testing::Test {
protected:
    SiteCopyTest() {
        server.Configure(sandbox.drives.settings);
        sandbox.Rebuild();
        server.Put(kFolder + "/olvaxen.zip", kPackage);
        sandbox.drives.WriteFile(kLocal + "leia.txt", "x");
        std::filesystem::create_directories(sandbox.drives.Host("S:\\olvaxen\\install"));
        Workstation(*sandbox.form);
    }
    static void Workstation(model::RunContext& run) {
        run.siteServerRoot = "S:\\";
        run.siteLocalRoot = "C:\\";
    }
    bool Get() { return getFileFtp(*sandbox.form, kFolder, kLocal, "olvaxen.zip"); }
    std::string Local() const { return sandbox.drives.ReadFile(kLocal + "olvaxen.zip"); }

    const std::string kPackage = Bytes(700 * 1024 + 13, 3);
    test::FtpServer server;
    test::FormSandbox sandbox;
};

TEST_F(SiteCopyTest, TheServersCopyWithTheMakersSumIsCopiedNotFetched) {
    sandbox.drives.WriteFile(kServerCopy, kPackage);
    ASSERT_TRUE(Get());
    EXPECT_EQ(Local(), kPackage);
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{kFromServerLine});
    EXPECT_FALSE(Fetched(server.Commands()));
    ASSERT_EQ(sandbox.form->arrivals.size(), 1u);
    EXPECT_TRUE(sandbox.form->arrivals[0].fromSiteServer);
    // The download's displays showed the copy through to its end.
    EXPECT_EQ(sandbox.form->Label2.Caption(), "olvaxen.zip");
    EXPECT_EQ(sandbox.form->Gauge1.Progress(), sandbox.form->Gauge1.MaxValue());
}

TEST_F(SiteCopyTest, ACopyTheSumDoesNotProveIsFetchedFromTheMaker) {
    std::string tampered = kPackage;
    tampered[1000] ^= 1;
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", kPackage.substr(0, kPackage.size() - 1)},
        {"still being written", kPackage.substr(0, 300 * 1024)},
        {"tampered with", tampered},
        {"longer", kPackage + "x"},
        {"empty", ""},
    };
    for (const auto& [why, copy] : cases) {
        SCOPED_TRACE(why);
        test::FormSandbox station;
        server.Configure(station.drives.settings);
        station.Rebuild();
        Workstation(*station.form);
        station.drives.WriteFile(kLocal + "leia.txt", "x");
        station.drives.WriteFile(kServerCopy, copy);
        ASSERT_TRUE(getFileFtp(*station.form, kFolder, kLocal, "olvaxen.zip"));
        EXPECT_EQ(station.drives.ReadFile(kLocal + "olvaxen.zip"), kPackage);
        const auto lines = station.LogLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Cópia do servidor não usada (SHA-256 diferente): " + kServerCopy);
        EXPECT_EQ(lines[1], "Download: " + kFolder + "/olvaxen.zip -> " + kLocal + "olvaxen.zip");
        EXPECT_FALSE(station.form->arrivals.at(0).fromSiteServer);
        // No temporary copy stays beside the package.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(station.drives.Host(kLocal)), {}), 2);
    }
}

TEST_F(SiteCopyTest, WithNothingToDoTheLinesAreTheDownloadsAlone) {
    const std::string download = "Download: " + kFolder + "/olvaxen.zip -> " + kLocal + "olvaxen.zip";
    // No copy on the server.
    ASSERT_TRUE(Get());
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{download});
    // The feature off, a copy present.
    sandbox.drives.WriteFile(kServerCopy, kPackage);
    sandbox.form->siteServerRoot.clear();
    ASSERT_TRUE(Get());
    EXPECT_EQ(sandbox.LogLines(), (std::vector<std::string>{download, download}));
}

TEST_F(SiteCopyTest, AFolderWithoutPublishedSumsIsFetchedFromTheMaker) {
    server.PutUnlisted(kFolder + "/finora.zip", kPackage);
    std::filesystem::remove(server.Local(kFolder + "/SHA256SUMS"));
    sandbox.drives.WriteFile("S:\\olvaxen\\install\\finora.zip", kPackage);
    ASSERT_TRUE(getFileFtp(*sandbox.form, kFolder, kLocal, "finora.zip"));
    const auto lines = sandbox.LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Do servidor: S:\\olvaxen\\install\\finora.zip -> " + kLocal + "finora.zip"),
              0);
}

// A folder the maker publishes no sums for: the server's copy only when the maker's size and
// time are still those the server's run noted when it fetched the package, and the log says
// the copy was not checked by a sum.
TEST_F(SiteCopyTest, WithoutPublishedSumsTheServersCopyNeedsTheMakersSizeAndTime) {
    const std::string kName = "finora.zip", kCopy = "S:\\olvaxen\\install\\finora.zip";
    server.PutUnlisted(kFolder + "/" + kName, kPackage);
    std::filesystem::remove(server.Local(kFolder + "/SHA256SUMS"));
    test::FormSandbox serverRun;
    server.Configure(serverRun.drives.settings);
    serverRun.Rebuild();
    serverRun.form->keepCheckedSums = true;
    serverRun.drives.WriteFile(kLocal + "leia.txt", "x");
    ASSERT_TRUE(getFileFtp(*serverRun.form, kFolder, kLocal, kName));
    const std::string stamps = serverRun.drives.ReadFile(kLocal + kMakerStampsFile);
    EXPECT_EQ(stamps.rfind(std::to_string(kPackage.size()) + " ", 0), 0u) << stamps;
    // That server's disk is this workstation's S:.
    sandbox.drives.WriteFile(kCopy, kPackage);
    sandbox.drives.WriteFile(std::string("S:\\olvaxen\\install\\") + kMakerStampsFile, stamps);
    const auto retrievals = [&] {
        const auto commands = server.Commands();
        return std::count(commands.begin(), commands.end(), "RETR " + kName);
    };
    const auto has = [&](const std::string& line) {
        const auto lines = sandbox.LogLines();
        return std::count(lines.begin(), lines.end(), line);
    };
    const std::string unchecked =
        "Sem SHA-256 do fabricante para finora.zip: cópia do servidor conferida só pelo tamanho e pela data do "
        "fabricante";
    const std::string fromServer = "Do servidor: " + kCopy + " -> " + kLocal + kName;

    ASSERT_TRUE(getFileFtp(*sandbox.form, kFolder, kLocal, kName));
    EXPECT_EQ(has(unchecked), 1);
    EXPECT_EQ(has(fromServer), 1);
    EXPECT_EQ(retrievals(), 1) << "only the server's run fetched it";
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + kName), kPackage);

    // A copy of another size than the maker's is not used.
    sandbox.drives.WriteFile(kCopy, kPackage.substr(1));
    ASSERT_TRUE(getFileFtp(*sandbox.form, kFolder, kLocal, kName));
    EXPECT_EQ(has("Cópia do servidor não usada (tamanho diferente): " + kCopy), 1);
    EXPECT_EQ(retrievals(), 2);

    // The maker's package changed since the server fetched it: the maker's is fetched.
    sandbox.drives.WriteFile(kCopy, kPackage);
    const auto makerFile = server.Local(kFolder + "/" + kName);
    std::filesystem::last_write_time(makerFile, std::filesystem::last_write_time(makerFile) + std::chrono::hours(1));
    ASSERT_TRUE(getFileFtp(*sandbox.form, kFolder, kLocal, kName));
    EXPECT_EQ(has(fromServer), 1);
    EXPECT_EQ(retrievals(), 3);
}

class MakerUnreachable : public SiteCopyTest {
protected:
    MakerUnreachable() {
        station.Rebuild(); // the FTP settings point at a closed port
        Workstation(*station.form);
        station.drives.WriteFile(kLocal + "leia.txt", "x");
        station.drives.WriteFile(kServerCopy, kPackage);
    }
    bool GetHere() { return getFileFtp(*station.form, kFolder, kLocal, "olvaxen.zip"); }
    test::FormSandbox station;
};

TEST_F(MakerUnreachable, TheServersCopyIsCheckedAgainstTheSumTheServerChecked) {
    station.drives.WriteFile("S:\\olvaxen\\install\\SHA256SUMS-conferidos", Sum(kPackage) + "  olvaxen.zip\n");
    ASSERT_TRUE(GetHere());
    EXPECT_EQ(station.drives.ReadFile(kLocal + "olvaxen.zip"), kPackage);
    EXPECT_EQ(station.LogLines().back(), kFromServerLine);
}

TEST_F(MakerUnreachable, NothingUncheckedIsUsed) {
    const std::pair<const char*, std::string> cases[] = {
        {"no sums kept", ""},
        {"another package's sum", Sum(kPackage) + "  finora.zip\n"},
        {"a sum the copy does not have", Sum(kPackage + "x") + "  olvaxen.zip\n"},
    };
    for (const auto& [why, sums] : cases) {
        SCOPED_TRACE(why);
        if (*why == 'n')
            std::filesystem::remove(station.drives.Host("S:\\olvaxen\\install\\SHA256SUMS-conferidos"));
        else
            station.drives.WriteFile("S:\\olvaxen\\install\\SHA256SUMS-conferidos", sums);
        EXPECT_FALSE(GetHere());
        EXPECT_FALSE(std::filesystem::exists(station.drives.Host(kLocal + "olvaxen.zip")));
        EXPECT_EQ(station.LogLines().back().rfind("*** Erro Connect: ", 0), 0u);
    }
}

// What the server's run notes waits on the disk beside the window's events, as the package does.
TEST_F(SiteCopyTest, TheServerKeepsOnlyTheSumsItChecked) {
    test::SyncCalls syncs;
    test::FormSandbox serverRun;
    server.Configure(serverRun.drives.settings);
    serverRun.Rebuild();
    serverRun.form->keepCheckedSums = true;
    serverRun.drives.WriteFile(kLocal + "leia.txt", "x");
    ASSERT_TRUE(getFileFtp(*serverRun.form, kFolder, kLocal, "olvaxen.zip"));
    EXPECT_EQ(serverRun.drives.ReadFile(kLocal + "SHA256SUMS-conferidos"), Sum(kPackage) + "  olvaxen.zip\n");
    // A folder the maker publishes no sums for leaves no sum, only what the maker said of the file.
    server.PutUnlisted("/www/olvaxen/publico/utilitarios/dtfpack.zip", "zip");
    ASSERT_TRUE(getFileFtp(*serverRun.form, "/www/olvaxen/publico/utilitarios", kLocal, "dtfpack.zip"));
    EXPECT_EQ(serverRun.drives.ReadFile(kLocal + "SHA256SUMS-conferidos"), Sum(kPackage) + "  olvaxen.zip\n");
    const std::string stamps = serverRun.drives.ReadFile(kLocal + kMakerStampsFile);
    EXPECT_EQ(stamps.rfind("3 ", 0), 0u) << stamps;
    EXPECT_EQ(stamps.substr(stamps.size() - std::string(" dtfpack.zip\n").size()), " dtfpack.zip\n") << stamps;
    const auto flushesOfTheWindow = syncs.FlushesOnThisThread();
    EXPECT_TRUE(flushesOfTheWindow.empty()) << ::testing::PrintToString(flushesOfTheWindow);
    const auto seen = syncs.Stop();
    EXPECT_TRUE(test::FlushedBeforeNamed(seen, "SHA256SUMS-conferidos"));
    EXPECT_TRUE(test::FlushedBeforeNamed(seen, kMakerStampsFile));
    // A workstation's run keeps none.
    ASSERT_TRUE(Get());
    EXPECT_FALSE(std::filesystem::exists(sandbox.drives.Host(kLocal + "SHA256SUMS-conferidos")));
    EXPECT_FALSE(std::filesystem::exists(sandbox.drives.Host(kLocal + kMakerStampsFile)));
}

} // namespace
} // namespace olv::transfer
