// Downloads from and uploads to the maker's FTP server. A download that breaks off is tried
// again from where it stopped; a package is kept only when it matches the sum the server
// publishes for it. The server's replies are outside text: each stays on its line, and the run
// log masks the password if a reply echoes it.
#include "platform/replacing_file.h"
#include "text/messages.h"
#include "text/outside.h"
#include "transfer/connection_wait.h"
#include "transfer/extraction_workers.h"
#include "transfer/hash_beside.h"
#include "transfer/progress.h"
#include "transfer/resumption.h"
#include "transfer/server_sums.h"
#include "transfer/site_copy.h"
#include "transfer/transfer.h"
#include "transfer/tries.h"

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
platform::NetworkWait ServerWait(model::RunContext& run) {
    platform::NetworkWait wait;
    wait.connect = std::chrono::seconds(run.Config().ftpConnectSeconds);
    wait.stall = std::chrono::seconds(run.Config().ftpStallSeconds);
    wait.lowestBytesPerSecond = std::int64_t{run.Config().ftpLowSpeedKilobytes} * 1024;
    wait.idle = [&run] { return KeepWaitingOnServer(run); };
    return wait;
}

bool GetFailed(model::RunContext& run, const std::string& nome_arquivo, const std::string& pasta_local,
               const std::string& why) {
    run.Log("*** Erro: Get , " + nome_arquivo + " " + pasta_local + " " + run.OutsideLine(why));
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
    HashBeside hash_;
    std::int64_t bytes_ = 0;
};

Status Reopen(model::RunContext& run, std::unique_ptr<platform::FtpSession>& session, const std::string& folder) {
    session = run.Os().ftp.NewSession(ServerWait(run));
    const Settings& settings = run.Config();
    if (Status connected = ConnectShowingWait(
            run, *session, Login(settings, settings.ftpUser, settings.ftpPassword, settings.ftpHost));
        !connected)
        return connected;
    return session->ChangeDir(folder);
}

// The file goes back to no bytes, for a server that cannot send the rest of it.
Status StartOver(Arriving& arriving, Resumption& resumption) {
    resumption.Forget();
    return arriving.Restart();
}

// One try: the bytes from where the file stands on. Whether another try may follow.
bool TryOnce(platform::FtpSession& session, const std::string& name, Arriving& arriving, Resumption& resumption,
             WorkEvents& events, Status& got) {
    const std::int64_t have = arriving.Bytes();
    const std::int64_t from = resumption.From(have);
    const platform::FtpSink sink = [&](const char* data, std::size_t size) {
        std::string_view fresh;
        if (Status taken = resumption.Take({data, size}, arriving.Bytes(), fresh); !taken || fresh.empty())
            return taken;
        Status written = arriving.Write(fresh.data(), fresh.size());
        if (written)
            resumption.Kept(fresh);
        return written;
    };
    got = session.Receive(name, from, sink, [&](std::int64_t) { return events.Received(arriving.Bytes()); });
    if (got)
        got = resumption.Whole(arriving.Bytes());
    if (got)
        return false;
    if (resumption.Overran())
        return true;
    // A server that would not skip what had arrived (no REST) sends the whole file next time.
    if (have > 0 && arriving.Bytes() == have && got.kind == ErrorKind::Protocol && !Transient(got)) {
        if (Status restarted = StartOver(arriving, resumption); !restarted) {
            got = restarted;
            return false;
        }
        return true;
    }
    // Only a transfer that had started is tried again: a refusal before it would be repeated.
    return Transient(got) && arriving.Bytes() > 0;
}

// After a new connection: goes on where the last try stopped, or from the first byte when the
// bytes so far would not make one file with the rest.
Status Resume(model::RunContext& run, platform::FtpSession& session, Arriving& arriving, Resumption& resumption) {
    if (arriving.Bytes() == 0 && !resumption.Overran())
        return Status::Ok();
    const auto goOn = resumption.MayGoOn(run, session, arriving.Bytes());
    if (!goOn)
        return goOn.AsStatus();
    return *goOn ? Status::Ok() : StartOver(arriving, resumption);
}

// Receives the file, trying again after a break up to the tries the settings allow, with a
// growing pause that keeps the window alive between tries.
Status Fetch(model::RunContext& run, std::unique_ptr<platform::FtpSession>& session, const std::string& folder,
             const std::string& name, Arriving& arriving, Resumption& resumption, TransferState& state) {
    WorkEvents events(run, state);
    const int tries = std::max(1, run.Config().ftpTries);
    Status got;
    for (int attempt = 1;; ++attempt) {
        got = attempt == 1 ? Status::Ok() : Reopen(run, session, folder);
        if (got && attempt > 1)
            got = Resume(run, *session, arriving, resumption);
        bool again =
            got ? TryOnce(*session, name, arriving, resumption, events, got) : arriving.Bytes() > 0 && Transient(got);
        if (got || !again || attempt >= tries || run.Abandoning())
            break;
        run.Log("Tentando de novo (" + std::to_string(attempt + 1) + "/" + std::to_string(tries) + ") a partir de " +
                MegabytesText(resumption.Overran() ? 0 : arriving.Bytes(), platform::LocaleFormat{}) + ": " + name);
        run.Pause(RetryPauseMilliseconds(attempt));
        if (run.Abandoning())
            break;
    }
    events.Finish(got.ok);
    return got;
}

// The package reaches the disk before it takes its name, the older file it replaces is removed,
// and then what vouches for it is noted for the workstations: each waits on the disk, for long on
// a busy one, so they run beside the window's events.
Status CommitBesideEvents(model::RunContext& run, Arriving& arriving, const std::function<void()>& note) {
    return run.BesideEvents([&] {
        Status committed = arriving.Commit();
        if (committed)
            note();
        return committed;
    });
}

// Downloads into the target's folder and gives the file the target's name only when it is
// whole and, where the server published a sum, has that sum. The temporary file is there from
// the start, so that a stop in the middle finds and removes it.
bool Download(model::RunContext& run, std::unique_ptr<platform::FtpSession>& session, const std::string& pasta_ftp,
              const std::string& pasta_local, const std::string& nome_arquivo, const platform::RemoteFile& remote,
              TransferState& state) {
    const auto failed = [&](const Status& why) { return GetFailed(run, nome_arquivo, pasta_local, why.message); };
    const auto hostPath = run.Os().files.NativePath(pasta_local + nome_arquivo);
    if (!hostPath)
        return failed(Status::Error(ErrorKind::NotFound, text::kPathNotFound));
    Arriving arriving;
    // Creating a file waits on the disk, for a tenth of a second or more on a busy one.
    if (Status created = run.BesideEvents([&] { return arriving.Create(*hostPath); }); !created)
        return failed(created);
    // What the server says the file must hash to is part of getting it.
    const auto reconnect = [&](std::unique_ptr<platform::FtpSession>& again) { return Reopen(run, again, pasta_ftp); };
    const auto expected = ExpectedSum(run, session, pasta_ftp, nome_arquivo, reconnect);
    if (!expected)
        return failed(expected.AsStatus());
    if (expected->refused) {
        run.Log(expected->refusal);
        return false;
    }
    if (expected->sum)
        arriving.HashAsItArrives();
    Resumption resumption(nome_arquivo, remote);
    if (Status got = Fetch(run, session, pasta_ftp, nome_arquivo, arriving, resumption, state); !got)
        return failed(got);
    if (expected->sum && arriving.Digest() != *expected->sum) {
        arriving.Discard();
        run.Log("*** Pacote corrompido: " + nome_arquivo + " (SHA-256 diferente do servidor)");
        return false;
    }
    const auto note = [&] {
        if (expected->sum)
            KeepCheckedSum(run, pasta_local, nome_arquivo, *expected->sum);
        else
            KeepMakerStamp(run, pasta_local, nome_arquivo, remote);
    };
    if (Status committed = CommitBesideEvents(run, arriving, note); !committed)
        return failed(committed);
    return true;
}

} // namespace

bool getFileFtp(model::RunContext& run, const std::string& pasta_ftp, const std::string& pasta_local,
                const std::string& nome_arquivo) {
    const Settings& settings = run.Config();
    auto session = run.Os().ftp.NewSession(ServerWait(run));
    if (Status connected = ConnectShowingWait(
            run, *session, Login(settings, settings.ftpUser, settings.ftpPassword, settings.ftpHost));
        !connected) {
        // The server's copy needs no maker when the server checked it on arrival.
        if (connected.kind == ErrorKind::Network && CopyCheckedByServer(run, pasta_local, nome_arquivo))
            return true;
        run.Log("*** Erro Connect: " + run.OutsideLine(connected.message));
        return false;
    }
    if (Status changed = session->ChangeDir(pasta_ftp); !changed) {
        run.Log("*** Erro ChangeDir(" + pasta_ftp + ") " + run.OutsideLine(changed.message));
        return false;
    }
    const auto remote = session->Describe(nome_arquivo);
    if (!remote) {
        run.Log("*** Erro ao coletar o tamanho do arquivo " + nome_arquivo + " : " + run.OutsideLine(remote.Message()));
        return false;
    }
    const auto reconnect = [&](std::unique_ptr<platform::FtpSession>& again) { return Reopen(run, again, pasta_ftp); };
    if (CopyCheckedByMaker(run, session, pasta_ftp, pasta_local, nome_arquivo, *remote, reconnect)) {
        session->Disconnect();
        return true;
    }
    TransferState state;
    state.expectedSize = remote->size;
    run.Log("Download: " + pasta_ftp + "/" + nome_arquivo + " -> " + pasta_local + nome_arquivo);
    run.Progress().DownloadFileName(nome_arquivo);
    if (!Download(run, session, pasta_ftp, pasta_local, nome_arquivo, *remote, state))
        return false;
    run.Progress().DownloadAdvance(kDownloadDoneRaise);
    session->Disconnect();
    run.arrivals.push_back({nome_arquivo, false});
    return true;
}

Result<std::unique_ptr<platform::FtpSession>> OpenServerSession(model::RunContext& run) {
    const Settings& settings = run.Config();
    auto session = run.Os().ftp.NewSession(ServerWait(run));
    if (Status connected = session->Connect(Login(settings, settings.ftpUser, settings.ftpPassword, settings.ftpHost));
        !connected)
        return connected;
    return session;
}

bool PutFileFtp(model::RunContext& run, const std::string& user, const std::string& password, const std::string& host,
                const std::string& changeDir, const std::string& saveDir, const std::string& fileName) {
    const auto session = run.Os().ftp.NewSession(ServerWait(run));
    const auto hostPath = run.Os().files.NativePath(saveDir + fileName);
    // A failed step leaves the session closed, so the steps after it cannot reach the server.
    const bool sent = hostPath && ConnectShowingWait(run, *session, Login(run.Config(), user, password, host)) &&
                      session->ChangeDir(changeDir) && session->Append(*hostPath, fileName);
    session->Disconnect();
    return sent;
}

} // namespace olv::transfer
