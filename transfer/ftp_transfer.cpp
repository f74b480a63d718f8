// Downloads from and uploads to the maker's FTP server. A download that breaks off is tried
// again from where it stopped; a package is kept only when it matches the sum the server
// publishes for it. The server's replies are outside text: each stays on its line, and the run
// log masks the password if a reply echoes it.
#include "platform/replacing_file.h"
#include "platform/sha256.h"
#include "text/messages.h"
#include "text/outside.h"
#include "transfer/progress.h"
#include "transfer/server_sums.h"
#include "transfer/transfer.h"

#include <algorithm>

namespace olv::transfer {
namespace {

// Raised after a complete download; the gauge stops at its total, so it shows the file done.
constexpr std::int64_t kDownloadDoneRaise = 1000000;

platform::FtpLogin Login(const Settings& settings, const std::string& user, const std::string& password,
                         const std::string& host) {
    return {host, settings.ftpPort, user, password};
}

// Every exchange with the server keeps the window alive and stops when the run is left; the
// settings bound how long the server may keep it waiting.
platform::NetworkWait ServerWait(app::RunContext& run) {
    platform::NetworkWait wait;
    wait.connect = std::chrono::seconds(run.Config().ftpConnectSeconds);
    wait.stall = std::chrono::seconds(run.Config().ftpStallSeconds);
    wait.idle = [&run] { return run.KeepWaiting(); };
    return wait;
}

bool GetFailed(app::RunContext& run, const std::string& nome_arquivo, const std::string& pasta_local,
               const std::string& why) {
    run.Log("*** Erro: Get , " + nome_arquivo + " " + pasta_local + " " + text::SingleLine(why));
    return false;
}

// A file on its way from the server: its temporary file beside the target and, when the server
// published a sum for it, the hash of what arrived. Both are kept over every try, so that a
// retry goes on where the last one stopped.
class Arriving {
public:
    // Hashing costs time; it is done only for a file the server published a sum for.
    void HashAsItArrives() { hashing_ = true; }

    Status Create(const std::string& hostPath) {
        hostPath_ = hostPath;
        return Restart();
    }
    // Back to no bytes, for a server that cannot send the rest of a file.
    Status Restart() {
        bytes_ = 0;
        (void)hash_.HexDigest();
        return file_.Create(hostPath_);
    }
    Status Write(const char* data, std::size_t size) {
        Status written = file_.Write(data, size);
        if (written) {
            if (hashing_)
                hash_.Add(data, size);
            bytes_ += static_cast<std::int64_t>(size);
        }
        return written;
    }
    std::int64_t Bytes() const { return bytes_; }
    std::string Digest() { return hash_.HexDigest(); }
    // A package that replaces an older one is on the disk before it takes its name.
    Status Commit() { return file_.CommitSafe(); }
    void Discard() { file_.Discard(); }

private:
    bool hashing_ = false;
    std::string hostPath_;
    platform::ReplacingFile file_;
    platform::Sha256 hash_;
    std::int64_t bytes_ = 0;
};

// The first pause before a new try; each later one is twice as long.
constexpr int kFirstRetryPauseMilliseconds = 1000;

// A break the next try may get past: the connection failed or the server answered with a
// transient refusal (4xx, "426 Connection closed; transfer aborted.").
bool Transient(const Status& failed) {
    return failed.kind == ErrorKind::Network ||
           (failed.kind == ErrorKind::Protocol && !failed.message.empty() && failed.message[0] == '4');
}

Status Reopen(app::RunContext& run, std::unique_ptr<platform::FtpSession>& session, const std::string& folder) {
    session = run.Os().ftp.NewSession(ServerWait(run));
    const Settings& settings = run.Config();
    if (Status connected = session->Connect(Login(settings, settings.ftpUser, settings.ftpPassword, settings.ftpHost));
        !connected)
        return connected;
    return session->ChangeDir(folder);
}

// One try: the bytes from where the file stands on. Whether another try may follow.
bool TryOnce(platform::FtpSession& session, const std::string& name, Arriving& arriving, WorkEvents& events,
             Status& got) {
    const std::int64_t from = arriving.Bytes();
    const platform::FtpSink sink = [&arriving](const char* data, std::size_t size) {
        return arriving.Write(data, size);
    };
    got = session.Receive(name, from, sink, [&](std::int64_t received) { return events.Received(from + received); });
    if (got)
        return false;
    // A server that would not skip what had arrived (no REST) sends the whole file next time.
    if (from > 0 && arriving.Bytes() == from && got.kind == ErrorKind::Protocol && !Transient(got)) {
        if (Status restarted = arriving.Restart(); !restarted) {
            got = restarted;
            return false;
        }
        return true;
    }
    // Only a transfer that had started is tried again: a refusal before it would be repeated.
    return Transient(got) && arriving.Bytes() > 0;
}

// Receives the file, trying again after a break up to the tries the settings allow, with a
// growing pause that keeps the window alive between tries.
Status Fetch(app::RunContext& run, std::unique_ptr<platform::FtpSession>& session, const std::string& folder,
             const std::string& name, Arriving& arriving, TransferState& state) {
    WorkEvents events(run, state);
    const int tries = std::max(1, run.Config().ftpTries);
    Status got;
    for (int attempt = 1;; ++attempt) {
        got = attempt == 1 ? Status::Ok() : Reopen(run, session, folder);
        bool again = got ? TryOnce(*session, name, arriving, events, got) : arriving.Bytes() > 0 && Transient(got);
        if (got || !again || attempt >= tries || run.Abandoning())
            break;
        run.Log("Tentando de novo (" + std::to_string(attempt + 1) + "/" + std::to_string(tries) + ") a partir de " +
                MegabytesText(arriving.Bytes(), platform::LocaleFormat{}) + ": " + name);
        run.Pause(kFirstRetryPauseMilliseconds << std::min(attempt - 1, 8));
        if (run.Abandoning())
            break;
    }
    events.Finish(got.ok);
    return got;
}

// Downloads into the target's folder and gives the file the target's name only when it is
// whole and, where the server published a sum, has that sum. The temporary file is there from
// the start, so that a stop in the middle finds and removes it.
bool Download(app::RunContext& run, std::unique_ptr<platform::FtpSession>& session, const std::string& pasta_ftp,
              const std::string& pasta_local, const std::string& nome_arquivo, TransferState& state) {
    const auto failed = [&](const Status& why) { return GetFailed(run, nome_arquivo, pasta_local, why.message); };
    const auto hostPath = run.Os().files.NativePath(pasta_local + nome_arquivo);
    if (!hostPath)
        return failed(Status::Error(ErrorKind::NotFound, text::kPathNotFound));
    Arriving arriving;
    if (Status created = arriving.Create(*hostPath); !created)
        return failed(created);
    // What the server says the file must hash to is part of getting it.
    const auto expected = ExpectedSum(run, *session, pasta_ftp, nome_arquivo);
    if (!expected)
        return failed(expected.AsStatus());
    if (expected->refused) {
        run.Log("*** Pacote sem SHA-256 no servidor: " + nome_arquivo + " (exigir_sha256 = sim)");
        return false;
    }
    if (expected->sum)
        arriving.HashAsItArrives();
    if (Status got = Fetch(run, session, pasta_ftp, nome_arquivo, arriving, state); !got)
        return failed(got);
    if (expected->sum && arriving.Digest() != *expected->sum) {
        arriving.Discard();
        run.Log("*** Pacote corrompido: " + nome_arquivo + " (SHA-256 diferente do servidor)");
        return false;
    }
    if (Status committed = arriving.Commit(); !committed)
        return failed(committed);
    return true;
}

} // namespace

bool getFileFtp(app::RunContext& run, const std::string& pasta_ftp, const std::string& pasta_local,
                const std::string& nome_arquivo) {
    const Settings& settings = run.Config();
    auto session = run.Os().ftp.NewSession(ServerWait(run));
    if (Status connected = session->Connect(Login(settings, settings.ftpUser, settings.ftpPassword, settings.ftpHost));
        !connected) {
        run.Log("*** Erro Connect: " + text::SingleLine(connected.message));
        return false;
    }
    if (Status changed = session->ChangeDir(pasta_ftp); !changed) {
        run.Log("*** Erro ChangeDir(" + pasta_ftp + ") " + text::SingleLine(changed.message));
        return false;
    }
    const auto size = session->Size(nome_arquivo);
    if (!size) {
        run.Log("*** Erro ao coletar o tamanho do arquivo " + nome_arquivo + " : " + text::SingleLine(size.Message()));
        return false;
    }
    TransferState state;
    state.expectedSize = *size;
    run.Log("Download: " + pasta_ftp + "/" + nome_arquivo + " -> " + pasta_local + nome_arquivo);
    run.Progress().DownloadFileName(nome_arquivo);
    if (!Download(run, session, pasta_ftp, pasta_local, nome_arquivo, state))
        return false;
    run.Progress().DownloadAdvance(kDownloadDoneRaise);
    session->Disconnect();
    return true;
}

Result<std::unique_ptr<platform::FtpSession>> OpenServerSession(app::RunContext& run) {
    const Settings& settings = run.Config();
    auto session = run.Os().ftp.NewSession(ServerWait(run));
    if (Status connected = session->Connect(Login(settings, settings.ftpUser, settings.ftpPassword, settings.ftpHost));
        !connected)
        return connected;
    return session;
}

bool PutFileFtp(app::RunContext& run, const std::string& user, const std::string& password, const std::string& host,
                const std::string& changeDir, const std::string& saveDir, const std::string& fileName) {
    const auto session = run.Os().ftp.NewSession(ServerWait(run));
    const auto hostPath = run.Os().files.NativePath(saveDir + fileName);
    // A failed step leaves the session closed, so the steps after it cannot reach the server.
    const bool sent = hostPath && session->Connect(Login(run.Config(), user, password, host)) &&
                      session->ChangeDir(changeDir) && session->Append(*hostPath, fileName);
    session->Disconnect();
    return sent;
}

} // namespace olv::transfer
