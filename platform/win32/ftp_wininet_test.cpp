// FTP and HTTP through WinINet against the FTP fixture on 127.0.0.1 (tests/windows/
// with_ftp_fixture.sh starts it and says where through the environment).
#include "platform/win32/windows_api.h"

#include "platform/win32/ftp_wininet.h"
#include "platform/win32/http_wininet.h"
#include "platform/win32/wide.h"
#include "tests/windows/temp_folder.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace olv::platform::win32 {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Every file under the user's internet cache, by name and size.
std::vector<std::pair<std::string, std::uintmax_t>> CachedFiles() {
    wchar_t folder[MAX_PATH] = {};
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_INTERNET_CACHE, nullptr, 0, folder)))
        return files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.emplace_back(Narrow(it->path().filename().wstring()), it->file_size(error));
    return files;
}

class WinInetFtpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(Environment("OLV_FTP_PORT").empty()) << "run through with_ftp_fixture.sh"; }

    FtpLogin Login(const std::string& password = "olvaxen-teste") const {
        return {"127.0.0.1", std::stoi(Environment("OLV_FTP_PORT")), "olvaxen", password};
    }
    // A file of the served folder by its server path ("/www/olvaxen/...").
    static std::string Served(std::string serverPath) {
        std::replace(serverPath.begin(), serverPath.end(), '/', '\\');
        return Environment("OLV_FTP_ROOT") + serverPath;
    }
    static std::vector<std::string> Commands() {
        std::istringstream lines(test::Slurp(Environment("OLV_FTP_TRANSCRIPT")));
        std::vector<std::string> commands;
        for (std::string line; std::getline(lines, line);)
            commands.push_back(line);
        return commands;
    }
    std::unique_ptr<FtpSession> Connected() {
        auto session = ftp.NewSession({});
        const Status connected = session->Connect(Login());
        EXPECT_TRUE(connected) << connected.message;
        return session;
    }

    test::TempFolder temp;
    WinInetFtp ftp;
};

TEST_F(WinInetFtpTest, DownloadsInBinaryOverPassiveConnectionsAndReplacesTheOlderFile) {
    std::string bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += static_cast<char>(i % 251 == 0 ? '\n' : i % 256);
    test::Spill(Served("/www/olvaxen/publico/NFe/Esquemas.zip"), bytes);
    test::Spill(temp / "Esquemas.zip", "antigo");
    auto session = Connected();
    ASSERT_TRUE(session->ChangeDir("/www/olvaxen/publico/NFe"));
    const auto size = session->Size("Esquemas.zip");
    ASSERT_TRUE(size) << size.Message();
    EXPECT_EQ(*size, static_cast<std::int64_t>(bytes.size()));
    std::vector<std::int64_t> reports;
    const Status got = session->Get("Esquemas.zip", temp / "Esquemas.zip", [&](std::int64_t received) {
        reports.push_back(received);
        return true;
    });
    ASSERT_TRUE(got) << got.message;
    EXPECT_EQ(test::Slurp(temp / "Esquemas.zip"), bytes);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    const auto commands = Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "TYPE I"), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "PASV"), commands.end());
    EXPECT_EQ(std::find(commands.begin(), commands.end(), "TYPE A"), commands.end());
    session->Disconnect();
    EXPECT_FALSE(session->Connected());
}

TEST_F(WinInetFtpTest, ResumesFromAnOffsetAndEndsWhenTheSinkFails) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7);
    test::Spill(Served("/www/olvaxen/publico/programas/olvaxen.zip"), bytes);
    auto session = Connected();
    ASSERT_TRUE(session->ChangeDir("/www/olvaxen/publico/programas"));
    std::string rest;
    const FtpSink collect = [&rest](const char* data, std::size_t size) {
        rest.append(data, size);
        return Status::Ok();
    };
    const Status resumed = session->Receive("olvaxen.zip", 150000, collect, [](std::int64_t) { return true; });
    ASSERT_TRUE(resumed) << resumed.message;
    EXPECT_EQ(rest, bytes.substr(150000));
    const auto commands = Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "REST 150000"), commands.end());

    const FtpSink full = [](const char*, std::size_t) { return Status::Error(ErrorKind::NoSpace, "Disco cheio."); };
    const Status refused = session->Receive("olvaxen.zip", 0, full, [](std::int64_t) { return true; });
    EXPECT_EQ(refused.kind, ErrorKind::NoSpace);
    EXPECT_EQ(refused.message, "Disco cheio.");
}

TEST_F(WinInetFtpTest, TheServersRefusalIsItsOwnReplyAndLeavesTheOlderFile) {
    test::Spill(temp / "libs.zip", "antigo");
    auto session = Connected();
    const Status folder = session->ChangeDir("/www/olvaxen/publico/naoexiste");
    EXPECT_EQ(folder.kind, ErrorKind::Protocol);
    EXPECT_EQ(folder.message.rfind("550 ", 0), 0u) << folder.message;
    ASSERT_TRUE(session->ChangeDir("/www/olvaxen/publico/instaladores"));
    const auto size = session->Size("libs.zip");
    ASSERT_TRUE(size) << size.Message();
    EXPECT_EQ(*size, -1);
    const Status got = session->Get("libs.zip", temp / "libs.zip", [](std::int64_t) { return true; });
    EXPECT_EQ(got.kind, ErrorKind::Protocol);
    EXPECT_EQ(got.message.rfind("550 ", 0), 0u) << got.message;
    EXPECT_EQ(test::Slurp(temp / "libs.zip"), "antigo");
    EXPECT_EQ(test::EntryNames(temp.Path()), std::vector<std::string>{"libs.zip"});
}

TEST_F(WinInetFtpTest, ARefusedLogInAndAClosedPortAreSaidApart) {
    auto refused = ftp.NewSession({});
    const Status password = refused->Connect(Login("errada"));
    EXPECT_EQ(password.kind, ErrorKind::Protocol);
    EXPECT_EQ(password.message.rfind("530 ", 0), 0u) << password.message;
    EXPECT_FALSE(refused->Connected());

    auto closed = ftp.NewSession({});
    FtpLogin login = Login();
    login.port = std::stoi(Environment("OLV_CLOSED_PORT"));
    const Status nobody = closed->Connect(login);
    EXPECT_EQ(nobody.kind, ErrorKind::Network);
    EXPECT_EQ(nobody.message, "Não foi possível conectar ao servidor 127.0.0.1, porta " + std::to_string(login.port));
}

TEST_F(WinInetFtpTest, AppendsTheLogToTheUploadFolder) {
    test::Spill(temp / "f24-07-03 154210.txt", "*Início: 03/07/2024\r\nlinha\r\n");
    auto session = Connected();
    ASSERT_TRUE(session->ChangeDir("/www/olvaxen/instalacoes"));
    const Status sent = session->Append(temp / "f24-07-03 154210.txt", "f24-07-03 154210.txt");
    ASSERT_TRUE(sent) << sent.message;
    EXPECT_EQ(test::Slurp(Served("/www/olvaxen/instalacoes/f24-07-03 154210.txt")), "*Início: 03/07/2024\r\nlinha\r\n");
}

// Against a server that never answers RETR (the fixture's --silent-on RETR).
TEST_F(WinInetFtpTest, SilentServerIsGivenUpAndTheCallerKeepsWorking) {
    test::Spill(Served("/www/olvaxen/publico/NFe/Esquemas.zip"), "conteúdo");
    test::Spill(temp / "Esquemas.zip", "antigo");
    int idleCalls = 0;
    NetworkWait wait;
    wait.stall = std::chrono::milliseconds(1000);
    wait.idle = [&idleCalls] { return ++idleCalls > 0; };
    auto session = ftp.NewSession(wait);
    ASSERT_TRUE(session->Connect(Login()));
    ASSERT_TRUE(session->ChangeDir("/www/olvaxen/publico/NFe"));
    const Status silent = session->Get("Esquemas.zip", temp / "Esquemas.zip", [](std::int64_t) { return true; });
    EXPECT_EQ(silent.kind, ErrorKind::Network);
    EXPECT_EQ(silent.message, "Tempo esgotado: o servidor ficou 1 s sem responder");
    EXPECT_GT(idleCalls, 0);
    EXPECT_FALSE(session->Connected());
    EXPECT_EQ(test::Slurp(temp / "Esquemas.zip"), "antigo");
}

TEST_F(WinInetFtpTest, TheCallersStopEndsTheTransfer) {
    test::Spill(Served("/www/olvaxen/publico/NFe/Esquemas.zip"), "conteúdo");
    int idleCalls = 0;
    bool downloading = false;
    NetworkWait wait;
    wait.idle = [&] { return !downloading || ++idleCalls < 3; };
    auto session = ftp.NewSession(wait);
    ASSERT_TRUE(session->Connect(Login()));
    ASSERT_TRUE(session->ChangeDir("/www/olvaxen/publico/NFe"));
    downloading = true;
    const Status stopped = session->Get("Esquemas.zip", temp / "Esquemas.zip", [](std::int64_t) { return true; });
    EXPECT_EQ(stopped.kind, ErrorKind::Interrupted) << stopped.message;
    EXPECT_GE(idleCalls, 3);
    EXPECT_EQ(test::EntryNames(temp.Path()), std::vector<std::string>{});
}

// A cached package would be a second copy on the user's disk, and a cached sums file could hide
// the server's newer one.
TEST_F(WinInetFtpTest, NothingGoesToTheInternetCacheAndAChangedFileIsReadAgain) {
    const std::string package(400000, 'p');
    test::Spill(Served("/www/olvaxen/publico/Pacote.zip"), package);
    test::Spill(Served("/www/olvaxen/publico/SHA256SUMS"), "antes  Pacote.zip\n");
    auto session = Connected();
    ASSERT_TRUE(session->ChangeDir("/www/olvaxen/publico"));
    ASSERT_TRUE(session->Get("Pacote.zip", temp / "Pacote.zip", [](std::int64_t) { return true; }));
    ASSERT_TRUE(session->Get("SHA256SUMS", temp / "SHA256SUMS", [](std::int64_t) { return true; }));
    EXPECT_EQ(test::Slurp(temp / "SHA256SUMS"), "antes  Pacote.zip\n");
    test::Spill(Served("/www/olvaxen/publico/SHA256SUMS"), "depois Pacote.zip\n");
    ASSERT_TRUE(session->Get("SHA256SUMS", temp / "SHA256SUMS", [](std::int64_t) { return true; }));
    EXPECT_EQ(test::Slurp(temp / "SHA256SUMS"), "depois Pacote.zip\n");
    WinInetHttp http;
    const auto page = http.Get("http://127.0.0.1:" + Environment("OLV_HTTP_PORT") + "/ip", {});
    ASSERT_TRUE(page) << page.Message();
    for (const auto& [name, size] : CachedFiles()) {
        EXPECT_EQ(name.find("Pacote"), std::string::npos) << name;
        EXPECT_EQ(name.find("SHA256SUMS"), std::string::npos) << name;
        EXPECT_NE(size, package.size()) << name;
        EXPECT_EQ(name.rfind("ip", 0), std::string::npos) << name;
    }
}

TEST(WinInetHttpTest, GetsThePageAndTellsAnErrorStatus) {
    WinInetHttp http;
    const std::string site = "http://127.0.0.1:" + Environment("OLV_HTTP_PORT");
    const auto page = http.Get(site + "/ip", {});
    ASSERT_TRUE(page) << page.Message();
    EXPECT_EQ(*page, "Current IP Address: 10.1.2.3");
    const auto missing = http.Get(site + "/naoexiste", {});
    EXPECT_EQ(missing.Kind(), ErrorKind::Protocol) << missing.Message();
}

TEST(WinInetHttpTest, AClosedPortIsANetworkFailure) {
    WinInetHttp http;
    const auto page = http.Get("http://127.0.0.1:" + Environment("OLV_CLOSED_PORT") + "/", {});
    EXPECT_EQ(page.Kind(), ErrorKind::Network) << page.Message();
}

} // namespace
} // namespace olv::platform::win32
