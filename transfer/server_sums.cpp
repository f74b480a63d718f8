#include "transfer/server_sums.h"

#include <cctype>

namespace olv::transfer {
namespace {

constexpr std::size_t kDigits = 64;
// A sums file is a few lines per package; anything far larger is not one.
constexpr std::size_t kLargestSumsFile = 1024 * 1024;

bool HexDigits(std::string_view text) {
    if (text.size() != kDigits)
        return false;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The folder's SHA256SUMS. A server that refuses it (550, no such file) publishes none.
Result<FolderSums> FetchSums(platform::FtpSession& session) {
    std::string text;
    const platform::FtpSink sink = [&text](const char* data, std::size_t bytes) {
        if (text.size() + bytes > kLargestSumsFile)
            return Status::Error(ErrorKind::Other, std::string(kSumsFile) + " grande demais");
        text.append(data, bytes);
        return Status::Ok();
    };
    FolderSums folder;
    if (Status read = session.Receive(kSumsFile, 0, sink, {}); !read) {
        if (read.kind != ErrorKind::Protocol)
            return read;
        return folder;
    }
    folder.published = true;
    folder.sums = ParseSums(text);
    return folder;
}

} // namespace

std::map<std::string, std::string> ParseSums(std::string_view text) {
    std::map<std::string, std::string> sums;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() < kDigits + 3 || !HexDigits(line.substr(0, kDigits)) || line[kDigits] != ' ' ||
            (line[kDigits + 1] != ' ' && line[kDigits + 1] != '*'))
            continue;
        std::string_view name = line.substr(kDigits + 2);
        if (name.substr(0, 2) == "./")
            name.remove_prefix(2);
        sums[std::string(name)] = Lower(line.substr(0, kDigits));
    }
    return sums;
}

Result<Expectation> ExpectedSum(model::RunContext& run, platform::FtpSession& session, const std::string& folder,
                                const std::string& name) {
    auto& knownFolders = run.memory.Get<ServerSums>().folders;
    auto known = knownFolders.find(folder);
    if (known == knownFolders.end()) {
        auto fetched = FetchSums(session);
        if (!fetched)
            return fetched.AsStatus();
        known = knownFolders.emplace(folder, std::move(*fetched)).first;
        if (!known->second.published && !run.Config().requireSha256)
            run.Log("Sem SHA256SUMS em " + folder + ": pacotes dessa pasta usados sem conferência");
    }
    const auto sum = known->second.sums.find(name);
    if (sum != known->second.sums.end())
        return Expectation{false, sum->second};
    return Expectation{run.Config().requireSha256, std::nullopt};
}

} // namespace olv::transfer
