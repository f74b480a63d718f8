#include "transfer/site_copy.h"

#include "platform/replacing_file.h"
#include "platform/sha256.h"
#include "platform/stdlib/host_path.h"
#include "text/names.h"
#include "text/outside.h"
#include "text/paths.h"
#include "transfer/progress.h"
#include "transfer/server_sums.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace olv::transfer {
namespace {

constexpr std::size_t kCopyBlock = 256 * 1024;
// Raised after a complete copy, as after a download: the gauge stops at its total.
constexpr std::int64_t kCopyDoneRaise = 1000000;

// What a copy must show to be used: the maker's sum, or else the size the maker gives.
struct Proof {
    std::optional<std::string> sum;
    std::int64_t size = -1;
};

// Copies the server's file into a temporary file beside the target, hashing what it reads,
// with the download's progress; the target takes the copy only when it shows `proof`. A copy
// that cannot be read whole (locked, cut short while read) is no copy.
bool CopyIfProven(model::RunContext& run, const std::string& source, const std::string& pasta_local,
                  const std::string& nome_arquivo, const Proof& proof) {
    const auto from = run.Os().files.NativePath(source);
    const auto to = run.Os().files.NativePath(pasta_local + nome_arquivo);
    if (!from || !to)
        return false;
    std::ifstream in(platform::stdlib::HostPath(*from), std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::int64_t size = in.tellg();
    in.seekg(0);
    platform::ReplacingFile file;
    if (!file.Create(*to))
        return false;
    TransferState state;
    state.expectedSize = size;
    run.Progress().DownloadFileName(nome_arquivo);
    WorkEvents events(run, state);
    platform::Sha256 hash;
    std::vector<char> block(kCopyBlock);
    std::int64_t copied = 0;
    bool whole = events.Received(0);
    while (whole && in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            break;
        hash.Add(block.data(), got);
        whole = static_cast<bool>(file.Write(block.data(), got));
        copied += static_cast<std::int64_t>(got);
        whole = whole && events.Received(copied);
    }
    whole = whole && !in.bad() && copied == size;
    events.Finish(whole);
    const char* differs = !whole                                        ? "leitura incompleta"
                          : proof.sum && hash.HexDigest() != *proof.sum ? "SHA-256 diferente"
                          : !proof.sum && copied != proof.size          ? "tamanho diferente"
                                                                        : nullptr;
    if (differs) {
        file.Discard();
        run.Log("Cópia do servidor não usada (" + std::string(differs) + "): " + source);
        return false;
    }
    if (!file.CommitSafe()) {
        file.Discard();
        return false;
    }
    run.Progress().DownloadAdvance(kCopyDoneRaise);
    run.Log("Do servidor: " + source + " -> " + pasta_local + nome_arquivo);
    run.arrivals.push_back({nome_arquivo, true});
    return true;
}

std::map<std::string, std::string> CheckedSums(model::RunContext& run, const std::string& folder) {
    const auto text = run.Os().files.ReadFile(folder + kCheckedSumsFile);
    return text ? ParseSums(*text).sums : std::map<std::string, std::string>{};
}

// The stamps noted in `folder`, by package name; a line that cannot be read is no stamp.
std::map<std::string, platform::RemoteFile> MakerStamps(model::RunContext& run, const std::string& folder) {
    std::map<std::string, platform::RemoteFile> stamps;
    const auto text = run.Os().files.ReadFile(folder + kMakerStampsFile);
    std::istringstream lines(text ? *text : std::string());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        platform::RemoteFile stamp;
        std::string name;
        if (fields >> stamp.size >> stamp.modified && fields.get() == ' ' && std::getline(fields, name) &&
            !name.empty() && stamp.size >= 0 && stamp.modified >= 0)
            stamps[name] = stamp;
    }
    return stamps;
}

// With no sum from the maker: the server's copy when the maker's size and time are those the
// server noted when it fetched the package.
bool CopyStampedByServer(model::RunContext& run, const std::string& source, const std::string& pasta_local,
                         const std::string& nome_arquivo, const platform::RemoteFile& remote) {
    if (remote.size < 0 || remote.modified < 0)
        return false;
    const auto stamps = MakerStamps(run, std::string(text::FolderPath(source)));
    const auto stamp = stamps.find(nome_arquivo);
    if (stamp == stamps.end() || !(stamp->second == remote))
        return false;
    run.Log("Sem SHA-256 do fabricante para " + nome_arquivo +
            ": cópia do servidor conferida só pelo tamanho e pela data do fabricante");
    return CopyIfProven(run, source, pasta_local, nome_arquivo, {std::nullopt, remote.size});
}

} // namespace

std::optional<std::string> ServerCopyOf(model::RunContext& run, const std::string& pasta_local,
                                        const std::string& nome_arquivo) {
    const std::string& local = run.siteLocalRoot;
    if (run.siteServerRoot.empty() || pasta_local.size() < local.size() ||
        !text::SameName(std::string_view(pasta_local).substr(0, local.size()), local))
        return std::nullopt;
    const std::string source = run.siteServerRoot + pasta_local.substr(local.size()) + nome_arquivo;
    if (!run.Os().files.FileExists(source))
        return std::nullopt;
    return source;
}

bool CopyCheckedByMaker(model::RunContext& run, std::unique_ptr<platform::FtpSession>& session,
                        const std::string& pasta_ftp, const std::string& pasta_local, const std::string& nome_arquivo,
                        const platform::RemoteFile& remote, const Reconnect& reconnect) {
    const auto source = ServerCopyOf(run, pasta_local, nome_arquivo);
    if (!source)
        return false;
    // Only a copy the maker vouches for; anything else comes from the maker.
    const auto expected = ExpectedSum(run, session, pasta_ftp, nome_arquivo, reconnect);
    if (!expected || expected->refused)
        return false;
    if (!expected->sum)
        return CopyStampedByServer(run, *source, pasta_local, nome_arquivo, remote);
    return CopyIfProven(run, *source, pasta_local, nome_arquivo, {*expected->sum, -1});
}

namespace {

struct VouchedCopy {
    std::string source, sum;
};

// The server's copy with the sum the server noted for it, when there are both.
std::optional<VouchedCopy> CopyTheServerVouchesFor(model::RunContext& run, const std::string& pasta_local,
                                                   const std::string& nome_arquivo) {
    const auto source = ServerCopyOf(run, pasta_local, nome_arquivo);
    if (!source)
        return std::nullopt;
    const auto sums = CheckedSums(run, std::string(text::FolderPath(*source)));
    const auto sum = sums.find(nome_arquivo);
    if (sum == sums.end())
        return std::nullopt;
    return VouchedCopy{*source, sum->second};
}

} // namespace

bool ServerVouchesForCopy(model::RunContext& run, const std::string& pasta_local, const std::string& nome_arquivo) {
    return CopyTheServerVouchesFor(run, pasta_local, nome_arquivo).has_value();
}

bool CopyCheckedByServer(model::RunContext& run, const std::string& pasta_local, const std::string& nome_arquivo) {
    const auto copy = CopyTheServerVouchesFor(run, pasta_local, nome_arquivo);
    if (!copy)
        return false;
    run.Log("Fabricante inacessível; conferindo pelo SHA-256 que o servidor conferiu: " + nome_arquivo);
    return CopyIfProven(run, copy->source, pasta_local, nome_arquivo, {copy->sum, -1});
}

void KeepCheckedSum(model::RunContext& run, const std::string& pasta_local, const std::string& nome_arquivo,
                    const std::string& sum) {
    if (!run.keepCheckedSums)
        return;
    auto sums = CheckedSums(run, pasta_local);
    sums[nome_arquivo] = sum;
    std::string text;
    for (const auto& [name, digest] : sums)
        text += digest + "  " + name + "\n";
    // Without the note a workstation fetches from the maker as before; the run goes on.
    (void)run.Os().files.WriteFile(pasta_local + kCheckedSumsFile, text);
}

void KeepMakerStamp(model::RunContext& run, const std::string& pasta_local, const std::string& nome_arquivo,
                    const platform::RemoteFile& remote) {
    if (!run.keepCheckedSums || remote.size < 0 || remote.modified < 0)
        return;
    auto stamps = MakerStamps(run, pasta_local);
    stamps[nome_arquivo] = remote;
    std::string text;
    for (const auto& [name, stamp] : stamps)
        text += std::to_string(stamp.size) + " " + std::to_string(stamp.modified) + " " + name + "\n";
    (void)run.Os().files.WriteFile(pasta_local + kMakerStampsFile, text);
}

} // namespace olv::transfer
