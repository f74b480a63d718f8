// Downloads from and uploads to the maker's FTP server.
#include "text/messages.h"
#include "transfer/progress.h"
#include "transfer/transfer.h"

#include <limits>
#include <stdexcept>

namespace olv::transfer {
namespace {

platform::Ftp& FtpClient(app::FormModel& form) {
    if (!form.Os().ftp)
        throw std::logic_error("the platform has no FTP client");
    return *form.Os().ftp;
}

platform::FtpLogin Login(const Settings& settings, const std::string& user, const std::string& password,
                         const std::string& host) {
    return {host, settings.ftpPort, user, password};
}

// The expected size as the window keeps it: 32 bits; larger files saturate rather than wrap.
std::int32_t WindowSize(std::int64_t size) {
    return size > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                           : static_cast<std::int32_t>(size);
}

Status Download(app::FormModel& form, platform::FtpSession& session, TransferState& state, const std::string& name,
                const std::string& target) {
    const auto hostPath = form.Os().files.NativePath(target);
    if (!hostPath)
        return Status::Error(text::kPathNotFound);
    WorkEvents events(form, state);
    Status got = session.Get(name, *hostPath, [&events](std::int64_t received) { return events.Received(received); });
    events.Finish(got.ok);
    return got;
}

} // namespace

bool getFileFtp(app::FormModel& form, const std::string& pasta_ftp, const std::string& pasta_local,
                const std::string& nome_arquivo) {
    const Settings& settings = form.Config();
    const auto session = FtpClient(form).NewSession();
    if (Status connected = session->Connect(Login(settings, settings.ftpUser, settings.ftpPassword, settings.ftpHost));
        !connected) {
        form.Log("*** Erro Connect: " + connected.message);
        return false;
    }
    if (Status changed = session->ChangeDir(pasta_ftp); !changed) {
        form.Log("*** Erro ChangeDir(" + pasta_ftp + ") " + changed.message);
        return false;
    }
    TransferState state;
    if (Status sized = session->Size(nome_arquivo, state.expectedSize); !sized) {
        form.Log("*** Erro ao coletar o tamanho do arquivo " + nome_arquivo + " : " + sized.message);
        return false;
    }
    form.expectedSize = WindowSize(state.expectedSize);
    form.Log("Download: " + pasta_ftp + "/" + nome_arquivo + " -> " + pasta_local + nome_arquivo);
    form.Label2.SetCaption(nome_arquivo);
    if (Status got = Download(form, *session, state, nome_arquivo, pasta_local + nome_arquivo); !got) {
        form.Log("*** Erro: Get , " + nome_arquivo + " " + pasta_local + " " + got.message);
        return false;
    }
    form.Gauge1.AddProgress(1000000);
    session->Disconnect();
    return true;
}

bool PutFileFtp(app::FormModel& form, const std::string& user, const std::string& password, const std::string& host,
                const std::string& changeDir, const std::string& saveDir, const std::string& fileName) {
    const auto session = FtpClient(form).NewSession();
    const auto hostPath = form.Os().files.NativePath(saveDir + fileName);
    // A failed step leaves the session closed, so the steps after it cannot reach the server.
    const bool sent = hostPath && session->Connect(Login(form.Config(), user, password, host)) &&
                      session->ChangeDir(changeDir) && session->Append(*hostPath, fileName);
    session->Disconnect();
    return sent;
}

} // namespace olv::transfer
