// Downloads from and uploads to the maker's FTP server.
#include "text/messages.h"
#include "transfer/progress.h"
#include "transfer/transfer.h"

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

Status Download(app::RunContext& run, platform::FtpSession& session, TransferState& state, const std::string& name,
                const std::string& target) {
    const auto hostPath = run.Os().files.NativePath(target);
    if (!hostPath)
        return Status::Error(ErrorKind::NotFound, text::kPathNotFound);
    WorkEvents events(run, state);
    Status got = session.Get(name, *hostPath, [&events](std::int64_t received) { return events.Received(received); });
    events.Finish(got.ok);
    return got;
}

} // namespace

bool getFileFtp(app::RunContext& run, const std::string& pasta_ftp, const std::string& pasta_local,
                const std::string& nome_arquivo) {
    const Settings& settings = run.Config();
    const auto session = run.Os().ftp.NewSession(ServerWait(run));
    if (Status connected = session->Connect(Login(settings, settings.ftpUser, settings.ftpPassword, settings.ftpHost));
        !connected) {
        run.Log("*** Erro Connect: " + connected.message);
        return false;
    }
    if (Status changed = session->ChangeDir(pasta_ftp); !changed) {
        run.Log("*** Erro ChangeDir(" + pasta_ftp + ") " + changed.message);
        return false;
    }
    const auto size = session->Size(nome_arquivo);
    if (!size) {
        run.Log("*** Erro ao coletar o tamanho do arquivo " + nome_arquivo + " : " + size.Message());
        return false;
    }
    TransferState state;
    state.expectedSize = *size;
    run.Log("Download: " + pasta_ftp + "/" + nome_arquivo + " -> " + pasta_local + nome_arquivo);
    run.Progress().DownloadFileName(nome_arquivo);
    if (Status got = Download(run, *session, state, nome_arquivo, pasta_local + nome_arquivo); !got) {
        run.Log("*** Erro: Get , " + nome_arquivo + " " + pasta_local + " " + got.message);
        return false;
    }
    run.Progress().DownloadAdvance(kDownloadDoneRaise);
    session->Disconnect();
    return true;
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
