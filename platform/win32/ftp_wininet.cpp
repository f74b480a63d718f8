#include "platform/win32/windows_api.h"

#include "platform/replacing_file.h"
#include "platform/win32/errors_win32.h"
#include "platform/win32/ftp_wininet.h"
#include "platform/win32/internet_cache.h"
#include "platform/win32/internet_handle.h"
#include "platform/win32/wide.h"
#include "platform/win32/wininet_errors.h"

#include <wininet.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace olv::platform::win32 {
namespace {

using std::chrono::milliseconds;

constexpr DWORD kBlock = 64 * 1024;

// Every transfer goes to the server and leaves nothing in the user's internet cache: a cached
// sums file could be stale, and a cached package fills the disk with a second copy. Where the
// flags are not honoured, the download's copy is removed after it.
constexpr DWORD kBinaryUncached = FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;

HINTERNET Raw(const InternetHandle& handle) {
    return static_cast<HINTERNET>(handle.Get());
}

// The handles of one session, shared with the call running apart so that a call the caller
// stopped waiting for still finds them.
struct Handles {
    InternetHandle internet;
    InternetHandle connection;
    InternetHandle transfer;

    void CloseAll() {
        transfer.Close();
        connection.Close();
        internet.Close();
    }
};

void SetTimeout(HINTERNET handle, DWORD option, milliseconds value) {
    DWORD ms = static_cast<DWORD>(value.count());
    ::InternetSetOptionW(handle, option, &ms, sizeof ms);
}

// A command without data; its reply is the last reply of the thread.
bool Command(const Handles& h, const std::wstring& command) {
    return ::FtpCommandW(Raw(h.connection), FALSE, kBinaryUncached, command.c_str(), 0, nullptr) != FALSE;
}

// "213 1234" -> 1234; -1 for any other reply.
std::int64_t SizeOfReply(const std::string& reply) {
    if (reply.rfind("213 ", 0) != 0)
        return -1;
    std::int64_t size = 0;
    for (std::size_t i = 4; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i)
        size = size * 10 + (reply[i] - '0');
    return size;
}

// Blocks of a download on their way from the call's thread to the caller's, who hands them
// to the sink: the sink (a file, a hash) is only ever used on the caller's thread.
class Arrivals {
public:
    // On the call's thread: waits while the caller is this far behind.
    void Push(const char* data, std::size_t size) {
        std::unique_lock<std::mutex> guard(lock_);
        roomy_.wait(guard, [this] { return abandoned_ || pending_ < kMaxPending; });
        blocks_.emplace_back(data, size);
        pending_ += size;
    }
    // On the caller's thread: hands every block that came to the sink.
    Status Drain(const FtpSink& sink) {
        std::deque<std::string> taken;
        {
            std::lock_guard<std::mutex> guard(lock_);
            taken.swap(blocks_);
            pending_ = 0;
        }
        roomy_.notify_all();
        for (const std::string& block : taken) {
            if (Status written = sink(block.data(), block.size()); !written)
                return written;
        }
        return Status::Ok();
    }
    // The caller stopped waiting: the call's thread never waits for room again.
    void Abandon() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            abandoned_ = true;
        }
        roomy_.notify_all();
    }

private:
    static constexpr std::size_t kMaxPending = 8 * 1024 * 1024;

    std::mutex lock_;
    std::condition_variable roomy_;
    std::deque<std::string> blocks_;
    std::size_t pending_ = 0;
    bool abandoned_ = false;
};

Status ReceiveBlocks(Handles& h, Arrivals& arrivals, CallActivity& activity, const std::string& server) {
    std::vector<char> buffer(kBlock);
    for (;;) {
        DWORD got = 0;
        if (!::InternetReadFile(Raw(h.transfer), buffer.data(), kBlock, &got))
            return InternetStatus(::GetLastError(), server);
        if (got == 0)
            break;
        arrivals.Push(buffer.data(), got);
        activity.Moved(got);
    }
    h.transfer.Close();
    return Status::Ok();
}

Status SendFrom(Handles& h, const std::string& hostPath, CallActivity& activity, const std::string& server) {
    std::ifstream in(std::filesystem::path(Wide(hostPath)), std::ios::binary);
    if (!in)
        return ErrorStatus(ERROR_FILE_NOT_FOUND);
    std::vector<char> buffer(kBlock);
    while (in) {
        in.read(buffer.data(), kBlock);
        const DWORD count = static_cast<DWORD>(in.gcount());
        DWORD sent = 0;
        if (count > 0 && !::InternetWriteFile(Raw(h.transfer), buffer.data(), count, &sent))
            return InternetStatus(::GetLastError(), server);
        activity.Moved(sent);
    }
    h.transfer.Close();
    return Status::Ok();
}

// The data connection of an append. Wine's FtpCommandW opens none (it fails without a reason
// and sends nothing); there a file that is not on the server yet is stored, which is the same
// to an append.
Status OpenAppend(Handles& h, const std::string& name, const std::string& server) {
    HINTERNET data = nullptr;
    ::SetLastError(ERROR_SUCCESS); // a call that gives no reason leaves it so
    if (::FtpCommandW(Raw(h.connection), TRUE, kBinaryUncached, Wide("APPE " + name).c_str(), 0, &data)) {
        h.transfer.Reset(data);
        return Status::Ok();
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_CALL_NOT_IMPLEMENTED && error != ERROR_SUCCESS)
        return InternetStatus(error, server);
    Command(h, L"TYPE I");
    Command(h, Wide("SIZE " + name));
    if (SizeOfReply(LastServerReply()) >= 0)
        return Status::Error(ErrorKind::Protocol, "O arquivo já existe no servidor");
    data = ::FtpOpenFileW(Raw(h.connection), Wide(name).c_str(), GENERIC_WRITE, kBinaryUncached, 0);
    if (!data)
        return InternetStatus(::GetLastError(), server);
    h.transfer.Reset(data);
    return Status::Ok();
}

class WinInetFtpSession : public FtpSession {
public:
    explicit WinInetFtpSession(NetworkWait wait) : bounds_(std::move(wait)) {}
    ~WinInetFtpSession() override { Disconnect(); }

    Status Connect(const FtpLogin& login) override {
        Disconnect();
        server_ = login.host + ", porta " + std::to_string(login.port);
        auto h = std::make_shared<Handles>();
        h->internet.Reset(::InternetOpenW(L"Instalador Olvaxen", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
        if (!h->internet)
            return InternetStatus(::GetLastError(), server_);
        SetTimeout(Raw(h->internet), INTERNET_OPTION_CONNECT_TIMEOUT, bounds_.connect);
        SetTimeout(Raw(h->internet), INTERNET_OPTION_RECEIVE_TIMEOUT, bounds_.stall);
        SetTimeout(Raw(h->internet), INTERNET_OPTION_SEND_TIMEOUT, bounds_.stall);
        const std::string server = server_;
        const auto outcome = RunCall(
            [h, login, server](CallActivity&) {
                const HINTERNET connection =
                    ::InternetConnectW(Raw(h->internet), Wide(login.host).c_str(),
                                       static_cast<INTERNET_PORT>(login.port), Wide(login.user).c_str(),
                                       Wide(login.password).c_str(), INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0);
                if (!connection)
                    return InternetStatus(::GetLastError(), server);
                h->connection.Reset(connection);
                return Status::Ok();
            },
            bounds_.connect, bounds_.total, [h] { h->CloseAll(); }, Idle());
        if (outcome.end == CallEnd::TimedOut)
            return Status::Error(ErrorKind::Network, "Tempo de conexão esgotado: o servidor não respondeu em " +
                                                         SecondsText(bounds_.connect));
        if (outcome.end == CallEnd::Stopped)
            return StoppedStatus();
        if (outcome.status)
            handles_ = h;
        return outcome.status;
    }

    bool Connected() const override { return handles_ != nullptr; }

    Status ChangeDir(const std::string& folder) override {
        return Exchange([folder, server = server_](Handles& h, CallActivity&) {
            return ::FtpSetCurrentDirectoryW(Raw(h.connection), Wide(folder).c_str())
                       ? Status::Ok()
                       : InternetStatus(::GetLastError(), server);
        });
    }

    Result<std::int64_t> Size(const std::string& name) override {
        auto size = std::make_shared<std::int64_t>(-1);
        Status asked = Exchange([name, size](Handles& h, CallActivity&) {
            // SIZE counts bytes of the binary form only.
            Command(h, L"TYPE I");
            Command(h, Wide("SIZE " + name));
            *size = SizeOfReply(LastServerReply());
            return Status::Ok();
        });
        if (!asked)
            return asked;
        return *size;
    }

    Status Get(const std::string& name, const std::string& hostPath, const FtpProgress& progress) override {
        ReplacingFile target;
        if (Status created = target.Create(hostPath); !created)
            return created;
        const FtpSink sink = [&target](const char* data, std::size_t size) { return target.Write(data, size); };
        if (Status received = Receive(name, 0, sink, progress); !received)
            return received;
        return target.Commit();
    }

    Status Receive(const std::string& name, std::int64_t from, const FtpSink& sink,
                   const FtpProgress& progress) override {
        const std::string server = server_;
        auto arrivals = std::make_shared<Arrivals>();
        Download download{&progress, arrivals, &sink};
        return Exchange(
            [name, from, server, arrivals, started = CacheNow()](Handles& h, CallActivity& activity) {
                // The server skips what the caller has: REST holds for the RETR that follows.
                if (from > 0 && (!Command(h, L"TYPE I") || !Command(h, Wide("REST " + std::to_string(from)))))
                    return InternetStatus(::GetLastError(), server);
                const HINTERNET file =
                    ::FtpOpenFileW(Raw(h.connection), Wide(name).c_str(), GENERIC_READ, kBinaryUncached, 0);
                if (!file)
                    return InternetStatus(::GetLastError(), server);
                h.transfer.Reset(file);
                activity.opened = true;
                const Status received = ReceiveBlocks(h, *arrivals, activity, server);
                h.transfer.Close(); // the cache's copy is kept open until then
                ForgetCopiesOf(name, started);
                return received;
            },
            &download);
    }

    Status Append(const std::string& hostPath, const std::string& name) override {
        const std::string server = server_;
        return Exchange([name, hostPath, server](Handles& h, CallActivity& activity) {
            if (Status opened = OpenAppend(h, name, server); !opened)
                return opened;
            activity.opened = true;
            return SendFrom(h, hostPath, activity, server);
        });
    }

    void Disconnect() override {
        if (handles_)
            handles_->CloseAll();
        handles_.reset();
    }

private:
    std::function<bool(const CallActivity&)> Idle() const {
        if (!bounds_.idle)
            return {};
        return [idle = bounds_.idle](const CallActivity&) { return idle(); };
    }

    // What a download adds to an exchange: its progress, and its blocks for the sink.
    struct Download {
        const FtpProgress* progress;
        std::shared_ptr<Arrivals> arrivals;
        const FtpSink* sink;
    };

    // One exchange on the open session; a stop, a silent server or a sink that fails ends the
    // session.
    Status Exchange(std::function<Status(Handles&, CallActivity&)> work, const Download* download = nullptr) {
        if (!handles_)
            return Status::Error(ErrorKind::Network, "Não conectado ao servidor");
        auto h = handles_;
        auto arrivals = download ? download->arrivals : nullptr;
        Status sinkFailure;
        const auto deliver = [&]() {
            if (arrivals && sinkFailure)
                sinkFailure = arrivals->Drain(*download->sink);
            return sinkFailure.ok;
        };
        const auto report = [download](const CallActivity& activity) {
            const FtpProgress* progress = download ? download->progress : nullptr;
            return !progress || !*progress || !activity.opened || (*progress)(activity.bytes);
        };
        const auto outcome = RunCall([h, work = std::move(work)](CallActivity& activity) { return work(*h, activity); },
                                     bounds_.stall, bounds_.total,
                                     [h, arrivals] {
                                         if (arrivals)
                                             arrivals->Abandon();
                                         h->CloseAll();
                                     },
                                     [idle = bounds_.idle, &deliver, &report](const CallActivity& activity) {
                                         return deliver() && (!idle || idle()) && report(activity);
                                     });
        if (outcome.end == CallEnd::Finished && outcome.status && !deliver())
            return sinkFailure;
        if (outcome.end == CallEnd::Finished) {
            // The last block is reported too.
            const FtpProgress* progress = download ? download->progress : nullptr;
            if (outcome.status && outcome.opened && progress && *progress)
                (*progress)(outcome.bytes);
            return outcome.status;
        }
        Disconnect();
        if (!sinkFailure)
            return sinkFailure;
        if (outcome.end == CallEnd::Stopped)
            return StoppedStatus();
        return Status::Error(ErrorKind::Network,
                             "Tempo esgotado: o servidor ficou " + SecondsText(bounds_.stall) + " sem responder");
    }

    NetworkWait bounds_;
    std::string server_;
    std::shared_ptr<Handles> handles_;
};

} // namespace

std::unique_ptr<FtpSession> WinInetFtp::NewSession(NetworkWait wait) {
    return std::make_unique<WinInetFtpSession>(std::move(wait));
}

} // namespace olv::platform::win32
