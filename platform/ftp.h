#pragma once
// An FTP client: one control connection per session, passive data connections, binary
// transfers. Errors carry the server's reply text ("530 Authentication failed.") when the
// server refused (kind Protocol), else the program's own words (kind Network when the server
// could not be reached, stayed silent too long or the connection broke off; kind Interrupted
// when the session's idle work said to stop).
#include "platform/network_wait.h"
#include "platform/status.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace olv::platform {

struct FtpLogin {
    std::string host;
    int port = 21;
    std::string user;
    std::string password; // a secret: never logged
};

// Called when the server starts sending (received = 0), after every block and regularly
// while the transfer waits for data. Returning false aborts the transfer.
using FtpProgress = std::function<bool(std::int64_t received)>;
// Takes the bytes of a download as they arrive; a failure ends the transfer with that status.
using FtpSink = std::function<Status(const char* data, std::size_t size)>;

// What the server says of one of its files; -1 where it says nothing.
struct RemoteFile {
    std::int64_t size = -1;
    std::int64_t modified = -1; // seconds since 1970-01-01 UTC (MDTM)

    bool operator==(const RemoteFile&) const = default;
};

class FtpSession {
public:
    virtual ~FtpSession() = default;

    // Opens the control connection and logs in; a refused log-in is a failed connection.
    virtual Status Connect(const FtpLogin& login) = 0;
    virtual bool Connected() const = 0;
    // Changes to an absolute server folder ("/www/olvaxen/publico/NFe").
    virtual Status ChangeDir(const std::string& folder) = 0;
    // The size the server reports for a file of the current folder, or -1 when it reports
    // none (a missing file included). Fails only when the exchange itself fails.
    virtual Result<std::int64_t> Size(const std::string& name) = 0;
    // The size and the modification time of a file of the current folder (all -1 for a missing
    // file); a client that cannot ask for the time gives the size only.
    virtual Result<RemoteFile> Describe(const std::string& name) {
        auto size = Size(name);
        if (!size)
            return size.AsStatus();
        return RemoteFile{*size, -1};
    }
    // Downloads a file of the current folder into the host file `hostPath`, from its first
    // byte. The host file is replaced only once the whole file has arrived: a failed
    // download leaves no partial file and an older file untouched.
    virtual Status Get(const std::string& name, const std::string& hostPath, const FtpProgress& progress) = 0;
    // Downloads a file of the current folder from byte `from` on (0: the whole file; more asks
    // the server to skip what the caller already has) and hands its bytes to `sink`. `progress`
    // counts the bytes of this call only.
    virtual Status Receive(const std::string& name, std::int64_t from, const FtpSink& sink,
                           const FtpProgress& progress) = 0;
    // Uploads the host file `hostPath` in append mode as `name` of the current folder.
    virtual Status Append(const std::string& hostPath, const std::string& name) = 0;
    // Logs out and closes the control connection; nothing happens when not connected.
    virtual void Disconnect() = 0;
};

class Ftp {
public:
    virtual ~Ftp() = default;
    // Every operation of the session waits within `wait`'s bounds and runs its idle work.
    virtual std::unique_ptr<FtpSession> NewSession(NetworkWait wait) = 0;
};

} // namespace olv::platform
