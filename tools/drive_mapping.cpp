#include "tools/drive_mapping.h"

#include "model/program_start.h"
#include "tools/network_errors.h"

#include <algorithm>
#include <cctype>

namespace olv::tools {
namespace {

constexpr char kServerDictionary[] = "\\olvaxen\\dat\\dtvdat_s.cdd";

// Three tests in a row; each failure replaces the text, so only the last one remains.
std::string Reachability(model::RunContext& run, const std::string& letter, const std::string& serverName) {
    auto& files = run.Os().files;
    std::string text;
    if (!files.DirectoryExists(letter))
        text = "Não encontrei " + letter;
    if (!files.FileExists(serverName + kServerDictionary))
        text = "Não encontrei " + serverName + kServerDictionary;
    if (files.FileExists(letter + kServerDictionary))
        model::StartProgram(run, "explorer.exe", {letter + "\\olvaxen\\dat\\"});
    else
        text = "Não encontrei " + letter + kServerDictionary;
    return text;
}

// Every occurrence of the ASCII text `from`, in any letter case, replaced by `to`.
std::string ReplaceEveryIgnoringCase(const std::string& text, const std::string& from, const std::string& to) {
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= from.size() && std::equal(from.begin(), from.end(), text.begin() + i, same)) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace

void MapServerDrive(model::RunContext& run, const std::string& letter, const std::string& serverName) {
    run.Log("Mapear " + letter + " em " + serverName + "...");
    const std::string result = NetworkErrorText(run.Os().network.AddConnection(serverName, "", letter));
    run.Log("Resultado Mapear: " + result);
    const std::string reachability = Reachability(run, letter, serverName);
    run.Log("Resultado Mapear: " + reachability);
    run.Host().ShowMessage(result + "\r" + reachability);
}

std::string ServerDictionaryPath(const std::string& path) {
    return ReplaceEveryIgnoringCase(ReplaceEveryIgnoringCase(path, "c:\\", "s:\\"), "_c.cdd", "_s.cdd");
}

} // namespace olv::tools
