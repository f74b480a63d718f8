#include "site/site_file.h"

#include "model/version.h"
#include "text/encoding.h"
#include "text/names.h"
#include "text/outside.h"
#include "text/paths.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace olv::site {
namespace {

constexpr const char* kSection = "site";

// (key, member) in the order the file lists them.
const std::vector<std::pair<const char*, std::string SiteDescription::*>>& Keys() {
    static const std::vector<std::pair<const char*, std::string SiteDescription::*>> keys = {
        {"computador", &SiteDescription::computer},
        {"compartilhamento", &SiteDescription::share},
        {"letra", &SiteDescription::letter},
        {"dicionario", &SiteDescription::dictionary},
        {"instalado_em", &SiteDescription::installedAt},
        {"versao", &SiteDescription::version},
    };
    return keys;
}

// A site file that names something else than a letter and a colon, or no share, would send
// the workstation's data source to nowhere.
Status Check(const SiteDescription& site) {
    if (!text::IsDrive(site.letter) || site.letter.size() != 2)
        return Status::Error("letra inválida \"" + text::SingleLine(site.letter) + "\"");
    if (site.share.rfind("\\\\", 0) != 0 || site.share.size() < 3)
        return Status::Error("compartilhamento inválido \"" + text::SingleLine(site.share) + "\"");
    if (site.dictionary.empty())
        return Status::Error("sem dicionario");
    return Status::Ok();
}

Result<SiteDescription> ReadAt(model::RunContext& run, const std::string& path) {
    auto bytes = run.Os().files.ReadFile(path);
    if (!bytes)
        return bytes.AsStatus();
    return ParseSiteFile(*bytes);
}

// Where the file could be: through the letter, then through the share; each only when it is
// a place at all.
std::vector<std::string> Candidates(const StationFields& fields) {
    std::vector<std::string> places;
    if (text::IsDrive(fields.letter) && fields.letter.size() == 2)
        places.push_back(fields.letter + "\\" + kSiteFile);
    if (fields.server.rfind("\\\\", 0) == 0)
        places.push_back(fields.server + "\\" + kSiteFile);
    return places;
}

} // namespace

std::string SiteFileText(const SiteDescription& site) {
    std::string text = "[" + std::string(kSection) + "]\r\nformato=" + std::to_string(kSiteFileFormat) + "\r\n";
    for (const auto& [key, member] : Keys())
        text += std::string(key) + "=" + text::SingleLine(site.*member) + "\r\n";
    return text::Utf8ToCp1252(text);
}

Result<SiteDescription> ParseSiteFile(std::string_view bytes) {
    const std::string utf8 = text::Cp1252ToUtf8(bytes);
    std::string_view rest = utf8;
    SiteDescription site;
    bool inSection = false, sectionFound = false;
    long format = 0;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = text::Trim(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            inSection = text::SameName(line.substr(1, line.find(']') - 1), kSection);
            sectionFound = sectionFound || inSection;
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        const std::string_view key = text::Trim(line.substr(0, equals));
        const std::string value(text::Trim(line.substr(equals + 1)));
        if (text::SameName(key, "formato"))
            format = std::strtol(value.c_str(), nullptr, 10);
        for (const auto& [name, member] : Keys()) {
            if (text::SameName(key, name))
                site.*member = value;
        }
    }
    if (!sectionFound)
        return Status::Error("sem a seção [" + std::string(kSection) + "]");
    if (format < 1)
        return Status::Error("sem formato");
    if (format > kSiteFileFormat)
        return Status::Error("formato " + std::to_string(format) + " de uma versão mais nova do instalador");
    if (Status sound = Check(site); !sound)
        return sound;
    return site;
}

void FillFromSiteFile(model::RunContext& run, StationFields& fields) {
    for (const std::string& path : Candidates(fields)) {
        if (!run.Os().files.FileExists(path))
            continue;
        const auto site = ReadAt(run, path);
        if (!site) {
            run.Log("Arquivo do site ignorado (" + path + "): " + text::SingleLine(site.Message()));
            return;
        }
        if (!fields.keepLetter)
            fields.letter = site->letter;
        if (!fields.keepServer)
            fields.server = site->share;
        if (!fields.keepDictionary)
            fields.dictionary = site->dictionary;
        run.Log("Dados do servidor lidos de " + path + ": " + fields.letter + " " + fields.server + " " +
                fields.dictionary);
        if (site->version != model::kProgramVersion)
            run.Log("Arquivo do site gravado pela versão " + text::SingleLine(site->version) +
                    " do instalador; esta é a " + model::kProgramVersion);
        return;
    }
}

void WriteSiteFile(model::RunContext& run, const std::string& root, const SiteDescription& site) {
    const std::string path = root + kSiteFile;
    const std::string text = SiteFileText(site);
    if (Status written = run.BesideEvents([&] { return run.Os().files.WriteFile(path, text); }); !written)
        run.Log("Arquivo do site não gravado em " + path + ": " + text::SingleLine(written.message));
}

} // namespace olv::site
