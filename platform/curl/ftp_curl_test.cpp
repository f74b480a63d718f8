#include "platform/curl/ftp_curl.h"
#include "tests/support/closed_port.h"
#include "tests/support/ftp_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace olv::platform::curl {
namespace {

const std::string kFolder = "/www/olvaxen/publico/instaladores";

std::string Binary(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    // Line ends an ASCII transfer would change.
    return bytes + "\n\r\n\r\0tail";
}

std::string ReadLocal(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CurlFtpTest : public ::testing::Test {
protected:
    explicit CurlFtpTest(const std::vector<std::string>& options = {}) : server(options) {
        folder = server.Root().parent_path() / "local";
        std::filesystem::create_directories(folder);
    }

    FtpLogin Login(const std::string& password = test::FtpServer::kPassword) const {
        return {"127.0.0.1", server.Port(), test::FtpServer::kUser, password};
    }

    std::unique_ptr<FtpSession> Connected() {
        auto session = client.NewSession({});
        EXPECT_TRUE(session->Connect(Login()).ok);
        EXPECT_TRUE(session->ChangeDir(kFolder).ok);
        return session;
    }

    // Logs in on a port that takes the connection and never answers.
    Status ConnectToSilentServer(NetworkWait wait) {
        const test::SilentPort silent;
        auto session = client.NewSession(std::move(wait));
        FtpLogin login = Login();
        login.port = silent.Number();
        const Status connected = session->Connect(login);
        EXPECT_FALSE(session->Connected());
        return connected;
    }

    // Files of the local folder, to see that nothing was left behind.
    std::vector<std::string> LocalNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::FtpServer server;
    CurlFtp client;
    std::filesystem::path folder;
};

TEST_F(CurlFtpTest, DownloadsByteForByteInPassiveBinaryMode) {
    const std::string bytes = Binary(3 * 1024 * 1024);
    server.Put(kFolder + "/pacote.zip", bytes);
    auto session = Connected();
    const auto size = session->Size("pacote.zip");
    ASSERT_TRUE(size) << size.Message();
    EXPECT_EQ(*size, static_cast<std::int64_t>(bytes.size()));

    std::vector<std::int64_t> reports;
    const Status got = session->Get("pacote.zip", (folder / "pacote.zip").string(), [&](std::int64_t received) {
        reports.push_back(received);
        return true;
    });
    ASSERT_TRUE(got.ok) << got.message;
    EXPECT_EQ(ReadLocal(folder / "pacote.zip"), bytes);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), 0);
    EXPECT_EQ(reports.back(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(LocalNames(), std::vector<std::string>{"pacote.zip"});
    session->Disconnect();

    // Binary before the first transfer, passive (EPSV), never PORT or TYPE A.
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"USER olvaxen", "PASS ****", "PWD", "CWD " + kFolder,
                                                           "TYPE I", "SIZE pacote.zip", "REST 0", "EPSV",
                                                           "SIZE pacote.zip", "RETR pacote.zip", "QUIT"}));
}

TEST_F(CurlFtpTest, EmptyFileArrivesAsEmptyFile) {
    server.Put(kFolder + "/vazio.txt", "");
    auto session = Connected();
    bool reported = false;
    const Status got = session->Get("vazio.txt", (folder / "vazio.txt").string(), [&](std::int64_t) {
        reported = true;
        return true;
    });
    ASSERT_TRUE(got.ok) << got.message;
    EXPECT_TRUE(reported);
    EXPECT_TRUE(std::filesystem::exists(folder / "vazio.txt"));
    EXPECT_EQ(std::filesystem::file_size(folder / "vazio.txt"), 0u);
}

TEST_F(CurlFtpTest, MissingFileHasNoSizeAndIsRefusedWithTheServersReply) {
    std::ofstream(folder / "nada.zip") << "old";
    auto session = Connected();
    const auto size = session->Size("nada.zip");
    ASSERT_TRUE(size) << size.Message();
    EXPECT_EQ(*size, -1);
    bool reported = false;
    const Status got = session->Get("nada.zip", (folder / "nada.zip").string(), [&](std::int64_t) {
        reported = true;
        return true;
    });
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.kind, ErrorKind::Protocol);
    EXPECT_EQ(got.message.substr(0, 4), "550 ");
    EXPECT_FALSE(reported);
    EXPECT_EQ(ReadLocal(folder / "nada.zip"), "old");
    EXPECT_EQ(LocalNames(), std::vector<std::string>{"nada.zip"});
}

TEST_F(CurlFtpTest, RefusalsCarryTheServersReply) {
    auto refused = client.NewSession({});
    const Status login = refused->Connect(Login("errada"));
    EXPECT_EQ(login.message, "530 Authentication failed.");
    EXPECT_EQ(login.kind, ErrorKind::Protocol);
    EXPECT_FALSE(refused->Connected());

    auto session = client.NewSession({});
    ASSERT_TRUE(session->Connect(Login()).ok);
    const Status changed = session->ChangeDir("/www/olvaxen/publico/nada");
    EXPECT_FALSE(changed.ok);
    EXPECT_EQ(changed.kind, ErrorKind::Protocol);
    EXPECT_EQ(changed.message.substr(0, 4), "550 ");
}

TEST_F(CurlFtpTest, ClosedPortIsNamedInTheProgramsWords) {
    const test::ClosedPort closed;
    auto session = client.NewSession({});
    FtpLogin login = Login();
    login.port = closed.Number();
    const Status connected = session->Connect(login);
    EXPECT_FALSE(connected.ok);
    EXPECT_EQ(connected.kind, ErrorKind::Network);
    EXPECT_EQ(connected.message,
              "Não foi possível conectar ao servidor 127.0.0.1, porta " + std::to_string(closed.Number()));
    EXPECT_FALSE(session->Connected());
    const Status changed = session->ChangeDir(kFolder);
    EXPECT_EQ(changed.kind, ErrorKind::Network);
    EXPECT_EQ(changed.message, "Não foi possível conectar ao servidor");
}

// Counts the calls of the wait's idle work; stops the exchange once told to.
struct IdleWork {
    int calls = 0;
    int stopAfter = -1;
    NetworkWait Wait(std::chrono::milliseconds connect, std::chrono::milliseconds stall) {
        return {connect, stall, std::chrono::milliseconds::zero(), [this] {
                    ++calls;
                    return stopAfter < 0 || calls < stopAfter;
                }};
    }
};

TEST_F(CurlFtpTest, AServerThatAcceptsAndNeverAnswersEndsTheConnectionAtItsBound) {
    IdleWork idle;
    const Status connected = ConnectToSilentServer(idle.Wait(std::chrono::seconds(1), std::chrono::seconds(30)));
    EXPECT_EQ(connected.kind, ErrorKind::Network);
    EXPECT_EQ(connected.message, "Tempo de conexão esgotado: o servidor não respondeu em 1 s");
    EXPECT_GT(idle.calls, 0); // the wait kept the caller's events going
}

// Greetings that are not silences: each failure says what the server did.
TEST(CurlFtpGreetingTest, ASlowOrOverlongGreetingIsNamedAsSuch) {
    struct Case {
        std::vector<std::string> options;
        ErrorKind kind;
        std::string message;
    };
    const Case cases[] = {
        {{"--greeting-drip", "0.3"},
         ErrorKind::Network,
         "Tempo de conexão esgotado: o servidor começou a responder, mas não completou a conexão em 1 s"},
        {{"--greeting-bytes", "1048576"},
         ErrorKind::Protocol,
         "O servidor mandou uma resposta longa demais; a conexão foi encerrada"},
    };
    for (const Case& c : cases) {
        test::FtpServer server(c.options);
        CurlFtp client;
        IdleWork idle;
        auto session = client.NewSession(idle.Wait(std::chrono::seconds(1), std::chrono::seconds(30)));
        const Status connected =
            session->Connect({"127.0.0.1", server.Port(), test::FtpServer::kUser, test::FtpServer::kPassword});
        EXPECT_EQ(connected.kind, c.kind) << c.options[0];
        EXPECT_EQ(connected.message, c.message) << c.options[0];
    }
}

TEST_F(CurlFtpTest, IdleWorkThatSaysStopEndsTheWait) {
    IdleWork idle;
    idle.stopAfter = 3;
    const Status connected = ConnectToSilentServer(idle.Wait(std::chrono::seconds(600), std::chrono::seconds(600)));
    EXPECT_EQ(connected.kind, ErrorKind::Interrupted);
    EXPECT_EQ(connected.message, "Transferência interrompida");
    EXPECT_EQ(idle.calls, 3);
}

TEST_F(CurlFtpTest, AbortedDownloadLeavesTheOldFile) {
    server.Put(kFolder + "/grande.zip", Binary(4 * 1024 * 1024));
    std::ofstream(folder / "grande.zip") << "old";
    auto session = Connected();
    const Status got = session->Get("grande.zip", (folder / "grande.zip").string(),
                                    [](std::int64_t received) { return received == 0; });
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(ReadLocal(folder / "grande.zip"), "old");
    EXPECT_EQ(LocalNames(), std::vector<std::string>{"grande.zip"});
}

TEST_F(CurlFtpTest, AppendCreatesThenExtendsTheServerFile) {
    const std::string target = "/www/olvaxen/instalacoes/f24-01-02 030405.txt";
    for (const std::string text : {"primeira\r\n", "segunda\r\n"}) {
        std::ofstream(folder / "log.txt", std::ios::binary | std::ios::trunc) << text;
        auto session = client.NewSession({});
        ASSERT_TRUE(session->Connect(Login()).ok);
        ASSERT_TRUE(session->ChangeDir("/www/olvaxen/instalacoes").ok);
        const Status sent = session->Append((folder / "log.txt").string(), "f24-01-02 030405.txt");
        ASSERT_TRUE(sent.ok) << sent.message;
    }
    EXPECT_EQ(server.Read(target), "primeira\r\nsegunda\r\n");
    // Two sessions, one after the other.
    EXPECT_EQ(server.Commands(),
              (std::vector<std::string>{"USER olvaxen", "PASS ****", "PWD", "CWD /www/olvaxen/instalacoes", "EPSV",
                                        "TYPE I", "APPE f24-01-02 030405.txt", "QUIT", "USER olvaxen", "PASS ****",
                                        "PWD", "CWD /www/olvaxen/instalacoes", "EPSV", "TYPE I",
                                        "APPE f24-01-02 030405.txt", "QUIT"}));
}

TEST_F(CurlFtpTest, AppendRefusedOutsideTheWritableFolder) {
    std::ofstream(folder / "log.txt") << "x";
    auto session = Connected();
    const Status sent = session->Append((folder / "log.txt").string(), "log.txt");
    EXPECT_FALSE(sent.ok);
    EXPECT_EQ(sent.message.substr(0, 4), "550 ");
    EXPECT_FALSE(std::filesystem::exists(server.Local(kFolder + "/log.txt")));
}

class CurlFtpDroppingTest : public CurlFtpTest {
protected:
    CurlFtpDroppingTest() : CurlFtpTest({"--drop-after", "100000"}) {}
};

TEST_F(CurlFtpDroppingTest, DataConnectionLostHalfWayLeavesTheOldFile) {
    server.Put(kFolder + "/pacote.zip", Binary(1024 * 1024));
    std::ofstream(folder / "pacote.zip") << "old";
    auto session = Connected();
    std::int64_t last = 0;
    const Status got = session->Get("pacote.zip", (folder / "pacote.zip").string(), [&](std::int64_t received) {
        last = received;
        return true;
    });
    EXPECT_FALSE(got.ok);
    EXPECT_FALSE(got.message.empty());
    EXPECT_GT(last, 0);
    EXPECT_EQ(ReadLocal(folder / "pacote.zip"), "old");
    EXPECT_EQ(LocalNames(), std::vector<std::string>{"pacote.zip"});
}

class CurlFtpNoSizeTest : public CurlFtpTest {
protected:
    CurlFtpNoSizeTest() : CurlFtpTest({"--refuse", "SIZE"}) {}
};

TEST_F(CurlFtpNoSizeTest, ServerWithoutSizeStillDelivers) {
    server.Put(kFolder + "/pacote.zip", Binary(200000));
    auto session = Connected();
    const auto size = session->Size("pacote.zip");
    ASSERT_TRUE(size) << size.Message();
    EXPECT_EQ(*size, -1);
    ASSERT_TRUE(session->Get("pacote.zip", (folder / "pacote.zip").string(), {}).ok);
    EXPECT_EQ(ReadLocal(folder / "pacote.zip"), server.Read(kFolder + "/pacote.zip"));
}

// A distant server: each command is handled 15 ms after it arrives.
class CurlFtpSlowRepliesTest : public CurlFtpTest {
protected:
    CurlFtpSlowRepliesTest() : CurlFtpTest({"--reply-delay", "0.015"}) {}
};

// Log-in, folder and size are many short exchanges, none long enough on its own to call the
// idle work: the session keeps it going over all of them together.
TEST_F(CurlFtpSlowRepliesTest, ASequenceOfShortExchangesKeepsTheIdleWorkGoing) {
    server.Put(kFolder + "/pacote.zip", Binary(1000));
    IdleWork idle;
    auto session = client.NewSession(idle.Wait(std::chrono::seconds(30), std::chrono::seconds(30)));
    ASSERT_TRUE(session->Connect(Login()).ok);
    ASSERT_TRUE(session->ChangeDir(kFolder).ok);
    ASSERT_TRUE(session->Size("pacote.zip"));
    // Log-in, folder and size take seven replies of 15 ms or more: over the 50 ms after which
    // the idle work is due, each far under it.
    ASSERT_GE(server.Commands().size(), 7u);
    EXPECT_GT(idle.calls, 0);
}

// A server that stops answering in the middle of a session.
class CurlFtpSilentTest : public CurlFtpTest {
protected:
    CurlFtpSilentTest() : CurlFtpTest({"--silent-on", "CWD", "--silent-on", "RETR"}) {}
};

TEST_F(CurlFtpSilentTest, NoReplyWithinTheStallBoundFailsTheExchange) {
    IdleWork idle;
    auto session = client.NewSession(idle.Wait(std::chrono::seconds(5), std::chrono::seconds(1)));
    ASSERT_TRUE(session->Connect(Login()).ok);
    const Status changed = session->ChangeDir(kFolder);
    EXPECT_EQ(changed.kind, ErrorKind::Network);
    EXPECT_EQ(changed.message, "Tempo esgotado: o servidor ficou 1 s sem responder");
    EXPECT_FALSE(session->Connected());
}

TEST_F(CurlFtpSilentTest, AStoppedDownloadLeavesNoTemporaryFile) {
    server.Put("/pacote.zip", Binary(1000));
    std::ofstream(folder / "pacote.zip") << "old";
    IdleWork idle;
    auto session = client.NewSession(idle.Wait(std::chrono::seconds(5), std::chrono::seconds(600)));
    ASSERT_TRUE(session->Connect(Login()).ok);
    idle.stopAfter = idle.calls + 3;
    const Status got = session->Get("pacote.zip", (folder / "pacote.zip").string(), {});
    EXPECT_EQ(got.kind, ErrorKind::Interrupted);
    EXPECT_EQ(ReadLocal(folder / "pacote.zip"), "old");
    EXPECT_EQ(LocalNames(), std::vector<std::string>{"pacote.zip"});
}

class CurlFtpHangUpTest : public CurlFtpTest {
protected:
    CurlFtpHangUpTest() : CurlFtpTest({"--hang-up-on", "SIZE"}) {}
};

TEST_F(CurlFtpHangUpTest, LostControlConnectionFailsTheSizeQuery) {
    auto session = Connected();
    const auto sized = session->Size("pacote.zip");
    EXPECT_FALSE(sized);
    EXPECT_EQ(sized.Kind(), ErrorKind::Network);
    EXPECT_FALSE(sized.Message().empty());
}

} // namespace
} // namespace olv::platform::curl
