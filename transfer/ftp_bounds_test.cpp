// A server that sends a byte now and then is never silent, yet must not keep a run waiting for
// ever: below the lowest speed of the settings a try fails as a silent one does.
#include "tests/support/ftp_server.h"
#include "tests/support/sandbox.h"
#include "transfer/transfer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace olv::transfer {
namespace {

const std::string kFolder = "/www/olvaxen/publico/instaladores";
const std::string kLocal = "C:\\OLVAXEN\\install\\";

class SlowServerTest : public ::testing::Test {
protected:
    SlowServerTest() : server({"--drip", "512"}) {
        server.Configure(sandbox.drives.settings);
        sandbox.drives.settings.ftpStallSeconds = 3;
        sandbox.drives.settings.ftpLowSpeedKilobytes = 1;
        sandbox.drives.settings.ftpTries = 1;
        sandbox.Rebuild();
        sandbox.drives.WriteFile(kLocal + "leia.txt", "x");
        server.Put(kFolder + "/lento.zip", std::string(40000, 'l'));
    }
    test::FtpServer server;
    test::FormSandbox sandbox;
};

TEST_F(SlowServerTest, ATryBelowTheLowestSpeedFails) {
    EXPECT_FALSE(getFileFtp(*sandbox.form, kFolder, kLocal, "lento.zip"));
    const auto lines = sandbox.LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "*** Erro: Get , lento.zip " + kLocal + " Transferência lenta demais: menos de 1 KB/s durante 3 s");
    EXPECT_FALSE(std::filesystem::exists(sandbox.drives.Host(kLocal + "lento.zip")));
}

// Without a lowest speed the same server delivers the file, however long it takes.
TEST_F(SlowServerTest, WithoutALowestSpeedTheFileArrives) {
    server.Put(kFolder + "/lento.zip", std::string(1500, 'l'));
    sandbox.drives.settings.ftpLowSpeedKilobytes = 0;
    sandbox.Rebuild();
    EXPECT_TRUE(getFileFtp(*sandbox.form, kFolder, kLocal, "lento.zip"));
    EXPECT_EQ(sandbox.drives.ReadFile(kLocal + "lento.zip"), std::string(1500, 'l'));
}

// A settings file that names no FTP server says so instead of a library's number.
TEST(FtpSettingsTest, AnEmptyHostIsSaidAsSuch) {
    test::FormSandbox sandbox;
    sandbox.drives.settings.ftpHost = "";
    sandbox.Rebuild();
    EXPECT_FALSE(getFileFtp(*sandbox.form, kFolder, kLocal, "a.zip"));
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{
                                      "*** Erro Connect: Endereço do servidor vazio ou inválido (veja host em [ftp])"});
}

} // namespace
} // namespace olv::transfer
