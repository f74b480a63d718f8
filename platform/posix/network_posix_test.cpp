/*
 * Tests PosixNetwork against a temporary drive map whose settings name two shares. They check the
 * net:: code each connection gets and that a connected letter reaches the share's files.
 * SharesInMountTable is tested on a hand-written table. Build recreates the files backend and
 * network after a test changes the settings.
 */
#include "platform/posix/network_posix.h"

#include "platform/posix/mounted_shares.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::platform::posix {
namespace {

namespace fs = std::filesystem;

// Two shares on folders of the temporary drive map: \\SERVIDOR\c (the server's disk) and
// \\OUTRO\dados.
class PosixNetworkTest : public ::testing::Test {
protected:
    PosixNetworkTest() {
        fs::create_directories(drives.Root() / "servidor-c" / "olvaxen");
        fs::create_directories(drives.Root() / "outro-dados");
        // Keys are in the upper-case form that WholeShareName produces.
        drives.settings.shares["\\\\SERVIDOR\\C"] = (drives.Root() / "servidor-c").string();
        drives.settings.shares["\\\\OUTRO\\DADOS"] = (drives.Root() / "outro-dados").string();
        Build();
    }
    void Build() {
        // The network holds a reference to the files backend, so it is destroyed before that
        // backend is replaced.
        network.reset();
        files = std::make_unique<PosixFiles>(drives.settings);
        network = std::make_unique<PosixNetwork>(drives.settings, *files);
    }
    int Connect(const std::string& remote, const std::string& letter) {
        return network->AddConnection(remote, "", letter);
    }

    test::TempDriveMap drives;
    std::unique_ptr<PosixFiles> files;
    std::unique_ptr<PosixNetwork> network;
};

TEST_F(PosixNetworkTest, AConnectedLetterReachesTheSharesFiles) {
    EXPECT_FALSE(files->DirectoryExists("T:"));
    // A lower-case server, share and letter are accepted.
    EXPECT_EQ(net::kOk, Connect("\\\\servidor\\c", "t:"));
    EXPECT_TRUE(files->DirectoryExists("T:"));
    EXPECT_TRUE(files->DirectoryExists("T:\\OLVAXEN"));
    ASSERT_TRUE(files->WriteFile("T:\\olvaxen\\x.txt", "x"));
    EXPECT_TRUE(fs::is_regular_file(drives.Root() / "servidor-c" / "olvaxen" / "x.txt"));
    // The share's own path reaches the same files.
    EXPECT_TRUE(files->FileExists("\\\\SERVIDOR\\c\\olvaxen\\X.TXT"));
}

TEST_F(PosixNetworkTest, RefusalsAsWindowsAnswersThem) {
    struct Case {
        std::string remote, letter;
        int code;
    };
    const std::vector<Case> cases = {
        {"\\\\SERVIDOR\\c", "S:", net::kAlreadyAssigned}, // a drive of this computer
        {"\\\\SERVIDOR\\c", "", net::kBadDevice},
        {"\\\\SERVIDOR\\c", "T", net::kBadDevice},
        {"\\\\SERVIDOR\\c", "T:\\", net::kBadDevice},
        {"\\\\SERVIDOR\\c", "1:", net::kBadDevice},
        {"SERVIDOR\\c", "T:", net::kBadNetName}, // not a network path
        {"C:\\olvaxen", "T:", net::kBadNetName},
        {"\\\\SERVIDOR", "T:", net::kBadNetName},
        {"\\\\SERVIDOR\\c\\olvaxen", "T:", net::kBadNetName},
        {"", "T:", net::kBadNetName},
        {"\\\\SERVIDOR\\d", "T:", net::kBadNetName}, // a share the table does not hold
        {"\\\\NINGUEM\\c", "T:", net::kBadNetName},
    };
    // All cases use one network; since each is refused, none binds T: and none changes a later
    // case.
    for (const auto& c : cases)
        EXPECT_EQ(c.code, Connect(c.remote, c.letter)) << c.remote << " " << c.letter;
    EXPECT_FALSE(files->DirectoryExists("T:")); // nothing was bound
}

TEST_F(PosixNetworkTest, ALetterConnectedOnceAnswersAlreadyMappedOrAnotherServer) {
    ASSERT_EQ(net::kOk, Connect("\\\\SERVIDOR\\c\\", "T:"));
    // The same share on the same letter passes the connected_ check and is refused by the drive
    // map instead.
    EXPECT_EQ(net::kAlreadyAssigned, Connect("\\\\servidor\\C", "t:"));
    EXPECT_EQ(net::kDeviceAlreadyRemembered, Connect("\\\\OUTRO\\dados", "T:"));
    EXPECT_TRUE(files->DirectoryExists("T:\\olvaxen")); // still the first share
    EXPECT_EQ(net::kOk, Connect("\\\\OUTRO\\dados", "U:"));
}

TEST_F(PosixNetworkTest, AShareWhoseFolderIsGoneCannotBeFound) {
    // The settings still name the share, but its folder is gone, so Check's folder test refuses
    // it.
    fs::remove_all(drives.Root() / "outro-dados");
    EXPECT_EQ(net::kBadNetName, Connect("\\\\OUTRO\\dados", "T:"));
}

TEST_F(PosixNetworkTest, WithoutAnyShareThereIsNoNetwork) {
    // Check also counts the machine's mounted shares, so this holds only on a machine with none.
    if (!MountedShares().empty())
        GTEST_SKIP() << "this machine has network shares mounted";
    drives.settings.shares.clear();
    // PosixNetwork copies the shares when it is built, so it must be rebuilt to see the cleared
    // settings.
    Build();
    EXPECT_EQ(net::kNoNetwork, Connect("\\\\SERVIDOR\\c", "T:"));
}

TEST(SharesInMountTable, NetworkMountsOfAWholeShareOnly) {
    const std::string table = "/dev/vda / ext4 rw,relatime 0 0\n"
                              "//servidor/c /mnt/servidor cifs rw,vers=3.0 0 0\n"
                              "//nas.local/Dados\\040Gerais /mnt/dados\\040gerais smb3 rw 0 0\n"
                              "\\\\outro\\d /mnt/outro cifs rw 0 0\n"
                              "//servidor/c/olvaxen /mnt/so-olvaxen cifs rw 0 0\n"
                              "servidor:/export /mnt/nfs nfs4 rw 0 0\n"
                              "//meio\n";
    const std::map<std::string, std::string> expected = {
        {"\\\\SERVIDOR\\C", "/mnt/servidor"},
        {"\\\\NAS.LOCAL\\DADOS GERAIS", "/mnt/dados gerais"},
        {"\\\\OUTRO\\D", "/mnt/outro"},
    };
    // The ext4 and nfs4 lines are dropped by type, and so are the folder inside a share and the
    // one-field line. The backslash form is kept, and \040 becomes a blank in both names.
    EXPECT_EQ(expected, SharesInMountTable(table));
}

} // namespace
} // namespace olv::platform::posix
