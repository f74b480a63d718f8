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
#include <vector>

namespace olv::transfer {
namespace {

constexpr std::size_t kCopyBlock = 256 * 1024;
// Raised after a complete copy, as after a download: the gauge stops at its total.
constexpr std::int64_t kCopyDoneRaise = 1000000;

// Copies the server's file into a temporary file beside the target, hashing what it reads,
// with the download's progress; the target takes the copy only when its sum is `sum`. A copy
// that cannot be read whole (locked, cut short while read) is no copy.
bool CopyIfSum(model::RunContext& run, const std::string& source, const std::string& pasta_local,
               const std::string& nome_arquivo, const std::string& sum) {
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
    if (!whole || hash.HexDigest() != sum) {
        file.Discard();
        run.Log("Cópia do servidor não usada (" + std::string(whole ? "SHA-256 diferente" : "leitura incompleta") +
                "): " + source);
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
                        const Reconnect& reconnect) {
    const auto source = ServerCopyOf(run, pasta_local, nome_arquivo);
    if (!source)
        return false;
    // Only a copy the maker's published sum vouches for; anything else comes from the maker.
    const auto expected = ExpectedSum(run, session, pasta_ftp, nome_arquivo, reconnect);
    if (!expected || !expected->sum)
        return false;
    return CopyIfSum(run, *source, pasta_local, nome_arquivo, *expected->sum);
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
    return CopyIfSum(run, copy->source, pasta_local, nome_arquivo, copy->sum);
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

} // namespace olv::transfer
