#include "site/site_record.h"

#include "platform/json_text.h"

#include <algorithm>

namespace olv::site {
namespace {

using platform::JsonString;
using platform::JsonValue;

std::string OrNull(const std::string& value) {
    return value.empty() ? "null" : JsonString(value);
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out = "[";
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? ",\n    " : "\n    ") + JsonString(lines[i]);
    return out + (lines.empty() ? "]" : "\n  ]");
}

std::string Packages(const std::vector<PackageUse>& packages) {
    std::string out = "[";
    for (size_t i = 0; i < packages.size(); ++i)
        out += (i ? ",\n    " : "\n    ") + std::string("{\"arquivo\": ") + JsonString(packages[i].file) +
               ", \"origem\": " + JsonString(packages[i].origin) + "}";
    return out + (packages.empty() ? "]" : "\n  ]");
}

} // namespace

int SiteRecord::FromServer() const {
    return static_cast<int>(std::count_if(packages.begin(), packages.end(),
                                          [](const PackageUse& use) { return use.origin == "servidor"; }));
}

int SiteRecord::FromMaker() const {
    return static_cast<int>(packages.size()) - FromServer();
}

std::string RecordJson(const SiteRecord& r) {
    return "{\n  \"versao\": " + JsonString(r.version) + ",\n  \"computador\": " + JsonString(r.computer) +
           ",\n  \"papel\": " + JsonString(r.role) + ",\n  \"opcoes\": {\"raiz\": " + JsonString(r.root) +
           ", \"letra\": " + JsonString(r.letter) + ", \"servidor\": " + JsonString(r.server) +
           ", \"instalacao\": " + JsonString(r.installation) + ", \"tipo\": " + JsonString(r.role) +
           "},\n  \"inicio\": " + JsonString(r.start) + ",\n  \"fim\": " + JsonString(r.end) +
           ",\n  \"duracao_segundos\": " + std::to_string(r.seconds) +
           ",\n  \"linhas_de_falha\": " + Lines(r.failureLines) + ",\n  \"log_salvo\": " + OrNull(r.savedLog) +
           ",\n  \"copia_do_log\": " + OrNull(r.logCopy) + ",\n  \"pacotes\": " + Packages(r.packages) +
           ",\n  \"codigo_de_saida\": " + std::to_string(r.exitStatus) + "\n}\n";
}

Result<SiteRecord> RecordFromJson(std::string_view json) {
    auto document = platform::ParseJson(json);
    if (!document)
        return document.AsStatus();
    const JsonValue& d = *document;
    if (d.kind != JsonValue::Kind::Object || d["computador"].String().empty())
        return Status::Error("sem \"computador\"");
    SiteRecord r;
    r.version = d["versao"].String();
    r.computer = d["computador"].String();
    r.role = d["papel"].String();
    const JsonValue& options = d["opcoes"];
    r.root = options["raiz"].String();
    r.letter = options["letra"].String();
    r.server = options["servidor"].String();
    r.installation = options["instalacao"].String();
    r.start = d["inicio"].String();
    r.end = d["fim"].String();
    r.seconds = d["duracao_segundos"].Integer(0);
    for (const JsonValue& line : d["linhas_de_falha"].items)
        r.failureLines.push_back(line.String());
    r.savedLog = d["log_salvo"].String();
    r.logCopy = d["copia_do_log"].String();
    for (const JsonValue& package : d["pacotes"].items)
        r.packages.push_back({package["arquivo"].String(), package["origem"].String()});
    // A result that does not say how the run ended counts as failed.
    r.exitStatus = static_cast<int>(d["codigo_de_saida"].Integer(-1));
    return r;
}

} // namespace olv::site
