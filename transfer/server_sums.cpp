#include "transfer/server_sums.h"

#include "transfer/tries.h"

#include <algorithm>

namespace olv::transfer {
namespace {

// A sums file is a few lines per package; anything far larger is not one.
constexpr std::size_t kLargestSumsFile = 1024 * 1024;
// How much of a line that cannot be read the log shows.
constexpr std::size_t kShownLine = 160;

// The server says there is no such file; any other refusal may pass.
bool NotThere(const Status& failed) {
    return failed.kind == ErrorKind::NotFound ||
           (failed.kind == ErrorKind::Protocol && failed.message.rfind("550", 0) == 0);
}

Status ReceiveSums(platform::FtpSession& session, std::string& text) {
    text.clear();
    const platform::FtpSink sink = [&text](const char* data, std::size_t bytes) {
        if (text.size() + bytes > kLargestSumsFile)
            return Status::Error(ErrorKind::Other, std::string(kSumsFile) + " grande demais");
        text.append(data, bytes);
        return Status::Ok();
    };
    return session.Receive(kSumsFile, 0, sink, {});
}

// The folder's SHA256SUMS, tried again after a failure as a package is.
Result<FolderSums> FetchSums(model::RunContext& run, std::unique_ptr<platform::FtpSession>& session,
                             const std::string& folder, const Reconnect& reconnect) {
    const int tries = std::max(1, run.Config().ftpTries);
    std::string text;
    Status read;
    for (int attempt = 1;; ++attempt) {
        read = attempt == 1 ? Status::Ok() : reconnect(session);
        if (read)
            read = ReceiveSums(*session, text);
        if (read || NotThere(read) || read.kind == ErrorKind::Interrupted || attempt >= tries || run.Abandoning())
            break;
        run.Log("Tentando de novo (" + std::to_string(attempt + 1) + "/" + std::to_string(tries) + "): " + kSumsFile +
                " em " + folder);
        run.Pause(RetryPauseMilliseconds(attempt));
        if (run.Abandoning())
            break;
    }
    FolderSums sums;
    if (!read && NotThere(read))
        return sums;
    if (!read)
        return Status::Error(read.kind, "não foi possível ler " + std::string(kSumsFile) + " de " + folder + " (" +
                                            read.message + "); pacote recusado");
    sums.published = true;
    SumsText parsed = ParseSums(text);
    sums.sums = std::move(parsed.sums);
    sums.unreadable = std::move(parsed.unreadable);
    return sums;
}

} // namespace

Result<Expectation> ExpectedSum(model::RunContext& run, std::unique_ptr<platform::FtpSession>& session,
                                const std::string& folder, const std::string& name, const Reconnect& reconnect) {
    auto& knownFolders = run.memory.Get<ServerSums>().folders;
    auto known = knownFolders.find(folder);
    if (known == knownFolders.end()) {
        auto fetched = FetchSums(run, session, folder, reconnect);
        if (!fetched)
            return fetched.AsStatus();
        known = knownFolders.emplace(folder, std::move(*fetched)).first;
        if (!known->second.published && !run.Config().requireSha256)
            run.Log("Sem SHA256SUMS em " + folder + ": pacotes dessa pasta usados sem conferência");
    }
    const FolderSums& sums = known->second;
    const auto sum = sums.sums.find(name);
    if (sum != sums.sums.end())
        return Expectation{false, {}, sum->second};
    const auto unreadable = std::find_if(sums.unreadable.begin(), sums.unreadable.end(),
                                         [&](const std::string& line) { return MentionsName(line, name); });
    if (unreadable != sums.unreadable.end())
        return Expectation{true,
                           "*** Pacote recusado: " + name + " aparece em " + kSumsFile + " numa linha ilegível (" +
                               run.OutsideLine(unreadable->substr(0, kShownLine)) + ")",
                           std::nullopt};
    if (run.Config().requireSha256)
        return Expectation{true, "*** Pacote sem SHA-256 no servidor: " + name + " (exigir_sha256 = sim)",
                           std::nullopt};
    return Expectation{};
}

} // namespace olv::transfer
