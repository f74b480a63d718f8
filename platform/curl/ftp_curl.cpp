#include "platform/curl/ftp_curl.h"

#include "platform/curl/curl_driver.h"
#include "platform/curl/curl_errors.h"
#include "platform/curl/curl_library.h"
#include "platform/posix/errors.h"
#include "platform/replacing_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <curl/curl.h>
#include <filesystem>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace olv::platform::curl {
namespace {

constexpr long kReceiveBuffer = 512 * 1024;

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string Escape(const std::string& text, bool keepSlashes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        if (Unreserved(c) || (keepSlashes && c == '/')) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += digits[c >> 4];
            escaped += digits[c & 15];
        }
    }
    return escaped;
}

// The URL path of a server folder, ending in a slash. A leading "%2F" makes the single CWD
// that libcurl sends an absolute one ("CWD /www/olvaxen/publico").
std::string FolderPath(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return "/";
    if (folder == "/")
        return "/%2F/";
    if (folder[0] == '/')
        return "/%2F" + Escape(folder.substr(1), true) + "/";
    return "/" + Escape(folder, true) + "/";
}

// Exchanges without a download still pass the size and date they learnt as body text.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The local file of an upload, read as the server takes it.
struct Upload {
    std::FILE* file;
    CurlDriver& driver;
};

size_t ReadFrom(char* data, size_t size, size_t count, void* target) {
    auto& upload = *static_cast<Upload*>(target);
    upload.driver.Touch();
    return std::fread(data, size, count, upload.file);
}

std::string SecondsText(std::chrono::milliseconds duration) {
    return std::to_string(std::chrono::ceil<std::chrono::seconds>(duration).count()) + " s";
}

bool Succeeded(const Outcome& outcome) {
    return outcome.ending == Ending::Finished && outcome.code == CURLE_OK;
}

class CurlFtpSession : public FtpSession {
public:
    explicit CurlFtpSession(NetworkWait wait) : driver_(std::move(wait)) {}

    Status Connect(const FtpLogin& login) override;
    bool Connected() const override { return connected_; }
    Status ChangeDir(const std::string& folder) override;
    Result<std::int64_t> Size(const std::string& name) override;
    Result<RemoteFile> Describe(const std::string& name) override;
    Status Get(const std::string& name, const std::string& hostPath, const FtpProgress& progress) override;
    Status Receive(const std::string& name, std::int64_t from, const FtpSink& sink,
                   const FtpProgress& progress) override;
    Status Append(const std::string& hostPath, const std::string& name) override;
    void Disconnect() override;

private:
    struct Download {
        CurlDriver* driver = nullptr;
        const FtpSink* sink = nullptr;
        const FtpProgress* progress = nullptr;
        std::int64_t received = 0;
        bool started = false;
        bool aborted = false;
        Status written;
    };

    static size_t OnReply(char* data, size_t size, size_t count, void* self);
    static size_t OnData(char* data, size_t size, size_t count, void* download);
    static int OnProgress(void* download, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static bool Report(Download& download);
    static int OnCloseSocket(void* self, curl_socket_t socket);

    void Prepare(const std::string& url);
    Outcome Perform() { return driver_.Perform(handle_.get()); }
    Status Failure(const Outcome& outcome);

    CurlDriver driver_;
    EasyHandle handle_;
    std::string server_;
    std::string serverName_; // "127.0.0.1, porta 21", for a connection that could not be made
    std::string folder_ = "/";
    std::string lastReply_;
    Download* download_ = nullptr;
    bool connected_ = false;
    char errorText_[CURL_ERROR_SIZE] = {};
    // What the server sent on the connections closed since the last log-in began: a log-in that
    // ran out of time after some bytes came was a server too slow, not a silent one.
    std::uint64_t heard_ = 0;
};

// The bytes the server sent on a connection, read as it closes; 0 where the system cannot say.
std::uint64_t BytesHeard(curl_socket_t socket) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return 0;
    return info.tcpi_bytes_received;
}

// libcurl's own words for a reply line it refused to hold whole.
bool TooLongReply(const char* errorText) {
    const std::string text(errorText);
    return text.find("Too large response") != std::string::npos ||
           text.find("Excessive server response") != std::string::npos;
}

int CurlFtpSession::OnCloseSocket(void* self, curl_socket_t socket) {
    auto& session = *static_cast<CurlFtpSession*>(self);
    session.heard_ = std::max(session.heard_, BytesHeard(socket));
    return ::close(socket);
}

// Each line the server answers; the last one becomes the text of a refusal. A preliminary
// reply (1xx) to the download command means the data is about to flow.
size_t CurlFtpSession::OnReply(char* data, size_t size, size_t count, void* self) {
    auto& session = *static_cast<CurlFtpSession*>(self);
    session.driver_.Touch();
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    const bool reply = line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                       std::isdigit(static_cast<unsigned char>(line[1])) &&
                       std::isdigit(static_cast<unsigned char>(line[2])) && (line[3] == ' ' || line[3] == '-');
    if (!reply)
        return size * count;
    session.lastReply_ = line;
    if (line[0] == '1' && session.download_ && !session.download_->started) {
        session.download_->started = true;
        if (!Report(*session.download_))
            return 0;
    }
    return size * count;
}

bool CurlFtpSession::Report(Download& download) {
    if (download.progress && *download.progress && !(*download.progress)(download.received))
        download.aborted = true;
    return !download.aborted;
}

size_t CurlFtpSession::OnData(char* data, size_t size, size_t count, void* target) {
    auto& download = *static_cast<Download*>(target);
    download.driver->Touch();
    download.started = true;
    download.written = (*download.sink)(data, size * count);
    if (!download.written)
        return 0;
    download.received += static_cast<std::int64_t>(size * count);
    return Report(download) ? size * count : 0;
}

int CurlFtpSession::OnProgress(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& download = *static_cast<Download*>(target);
    if (!download.started)
        return 0;
    return Report(download) ? 0 : 1;
}

void CurlFtpSession::Prepare(const std::string& url) {
    CURL* h = handle_.get();
    lastReply_.clear();
    errorText_[0] = '\0';
    Curl().easy_setopt(h, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(h, CURLOPT_NOBODY, 1L);
    Curl().easy_setopt(h, CURLOPT_UPLOAD, 0L);
    Curl().easy_setopt(h, CURLOPT_APPEND, 0L);
    Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
    Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &Discard);
    Curl().easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
}

// A transfer cut short by the wait closed its connection: the session is over.
Status CurlFtpSession::Failure(const Outcome& outcome) {
    const NetworkWait& wait = driver_.Wait();
    switch (outcome.ending) {
    case Ending::Stopped:
        Disconnect();
        return CurlStatus(CURLE_ABORTED_BY_CALLBACK);
    case Ending::Stalled:
        Disconnect();
        return Status::Error(ErrorKind::Network,
                             "Tempo esgotado: o servidor ficou " + SecondsText(wait.stall) + " sem responder");
    case Ending::Slow:
        Disconnect();
        return Status::Error(ErrorKind::Network, "Transferência lenta demais: menos de " +
                                                     std::to_string(wait.lowestBytesPerSecond / 1024) +
                                                     " KB/s durante " + SecondsText(wait.stall));
    case Ending::Finished:
        break;
    }
    if (!lastReply_.empty() && lastReply_[0] >= '4')
        return Status::Error(ErrorKind::Protocol, lastReply_);
    if (outcome.code == CURLE_OPERATION_TIMEDOUT && !connected_ && heard_ > 0)
        return Status::Error(
            ErrorKind::Network,
            "Tempo de conexão esgotado: o servidor começou a responder, mas não completou a conexão em " +
                SecondsText(wait.connect));
    if (outcome.code == CURLE_OPERATION_TIMEDOUT)
        return Status::Error(ErrorKind::Network,
                             "Tempo de conexão esgotado: o servidor não respondeu em " + SecondsText(wait.connect));
    if ((outcome.code == CURLE_RECV_ERROR || outcome.code == CURLE_WEIRD_SERVER_REPLY) && TooLongReply(errorText_))
        return Status::Error(ErrorKind::Protocol,
                             "O servidor mandou uma resposta longa demais; a conexão foi encerrada");
    return CurlStatus(outcome.code, serverName_);
}

Status CurlFtpSession::Connect(const FtpLogin& login) {
    Disconnect();
    handle_.reset(Curl().easy_init());
    if (!handle_)
        return CurlStatus(CURLE_FAILED_INIT);
    CURL* h = handle_.get();
    server_ = "ftp://" + login.host + ":" + std::to_string(login.port);
    serverName_ = login.host + ", porta " + std::to_string(login.port);
    folder_ = "/";
    Curl().easy_setopt(h, CURLOPT_USERNAME, login.user.c_str());
    Curl().easy_setopt(h, CURLOPT_PASSWORD, login.password.c_str());
    Curl().easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    Curl().easy_setopt(h, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    Curl().easy_setopt(h, CURLOPT_PROXY, "");
    Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
    Curl().easy_setopt(h, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    driver_.Bound(h);
    Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlFtpSession::OnReply);
    Curl().easy_setopt(h, CURLOPT_HEADERDATA, this);
    Curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorText_);
    Curl().easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &CurlFtpSession::OnCloseSocket);
    Curl().easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this);
    heard_ = 0;
    Prepare(server_ + "/");
    const Outcome outcome = Perform();
    if (outcome.ending != Ending::Finished || outcome.code != CURLE_OK) {
        const Status failed = Failure(outcome);
        handle_.reset();
        return failed;
    }
    connected_ = true;
    return Status::Ok();
}

Status CurlFtpSession::ChangeDir(const std::string& folder) {
    if (!connected_)
        return CurlStatus(CURLE_COULDNT_CONNECT);
    const std::string path = FolderPath(folder);
    Prepare(server_ + path);
    if (const Outcome outcome = Perform(); !Succeeded(outcome))
        return Failure(outcome);
    folder_ = path;
    return Status::Ok();
}

Result<std::int64_t> CurlFtpSession::Size(const std::string& name) {
    if (!connected_)
        return CurlStatus(CURLE_COULDNT_CONNECT);
    Prepare(server_ + folder_ + Escape(name, false));
    const Outcome outcome = Perform();
    if (outcome.ending == Ending::Finished && outcome.code == CURLE_REMOTE_FILE_NOT_FOUND)
        return std::int64_t{-1};
    if (!Succeeded(outcome))
        return Failure(outcome);
    curl_off_t length = -1;
    if (Curl().easy_getinfo(handle_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return std::int64_t{-1};
    return std::int64_t{length};
}

Result<RemoteFile> CurlFtpSession::Describe(const std::string& name) {
    if (!connected_)
        return CurlStatus(CURLE_COULDNT_CONNECT);
    CURL* h = handle_.get();
    Prepare(server_ + folder_ + Escape(name, false));
    Curl().easy_setopt(h, CURLOPT_FILETIME, 1L);
    const Outcome outcome = Perform();
    if (handle_)
        Curl().easy_setopt(h, CURLOPT_FILETIME, 0L);
    if (outcome.ending == Ending::Finished && outcome.code == CURLE_REMOTE_FILE_NOT_FOUND)
        return RemoteFile{};
    if (!Succeeded(outcome))
        return Failure(outcome);
    RemoteFile file;
    curl_off_t value = -1;
    if (Curl().easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &value) == CURLE_OK)
        file.size = value;
    value = -1;
    if (Curl().easy_getinfo(h, CURLINFO_FILETIME_T, &value) == CURLE_OK)
        file.modified = value;
    return file;
}

Status CurlFtpSession::Get(const std::string& name, const std::string& hostPath, const FtpProgress& progress) {
    if (!connected_)
        return CurlStatus(CURLE_COULDNT_CONNECT);
    ReplacingFile file;
    if (Status created = file.Create(hostPath); !created)
        return created;
    const FtpSink sink = [&file](const char* data, std::size_t size) { return file.Write(data, size); };
    if (Status received = Receive(name, 0, sink, progress); !received)
        return received;
    return file.Commit();
}

Status CurlFtpSession::Receive(const std::string& name, std::int64_t from, const FtpSink& sink,
                               const FtpProgress& progress) {
    if (!connected_)
        return CurlStatus(CURLE_COULDNT_CONNECT);
    Download download;
    download.driver = &driver_;
    download.sink = &sink;
    download.progress = &progress;
    CURL* h = handle_.get();
    Prepare(server_ + folder_ + Escape(name, false));
    Curl().easy_setopt(h, CURLOPT_NOBODY, 0L);
    Curl().easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(from));
    Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlFtpSession::OnData);
    Curl().easy_setopt(h, CURLOPT_WRITEDATA, &download);
    Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlFtpSession::OnProgress);
    Curl().easy_setopt(h, CURLOPT_XFERINFODATA, &download);
    download_ = &download;
    const Outcome outcome = Perform();
    download_ = nullptr;
    if (handle_) {
        Curl().easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, curl_off_t{0});
        Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
        Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &Discard);
    }
    if (download.aborted)
        return CurlStatus(CURLE_ABORTED_BY_CALLBACK);
    if (!download.written)
        return download.written;
    if (!Succeeded(outcome))
        return Failure(outcome);
    return Status::Ok();
}

Status CurlFtpSession::Append(const std::string& hostPath, const std::string& name) {
    if (!connected_)
        return CurlStatus(CURLE_COULDNT_CONNECT);
    std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(hostPath.c_str(), "rb"), std::fclose);
    if (!in)
        return posix::ErrnoStatus(errno);
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(hostPath, sizeError);
    CURL* h = handle_.get();
    Prepare(server_ + folder_ + Escape(name, false));
    Curl().easy_setopt(h, CURLOPT_NOBODY, 0L);
    Curl().easy_setopt(h, CURLOPT_UPLOAD, 1L);
    Curl().easy_setopt(h, CURLOPT_APPEND, 1L);
    Upload upload{in.get(), driver_};
    Curl().easy_setopt(h, CURLOPT_READFUNCTION, &ReadFrom);
    Curl().easy_setopt(h, CURLOPT_READDATA, &upload);
    Curl().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, sizeError ? curl_off_t{-1} : static_cast<curl_off_t>(bytes));
    const Outcome outcome = Perform();
    if (handle_)
        Curl().easy_setopt(h, CURLOPT_READDATA, nullptr);
    return Succeeded(outcome) ? Status::Ok() : Failure(outcome);
}

void CurlFtpSession::Disconnect() {
    handle_.reset();
    driver_.CloseConnections();
    connected_ = false;
}

} // namespace

std::unique_ptr<FtpSession> CurlFtp::NewSession(NetworkWait wait) {
    return std::make_unique<CurlFtpSession>(std::move(wait));
}

} // namespace olv::platform::curl
