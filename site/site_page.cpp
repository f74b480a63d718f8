#include "site/site_page.h"

#include "text/encoding.h"
#include "text/outside.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace olv::site {
namespace {

// The run log's keyword colours: failures red, success green.
constexpr const char* kRed = "#ff0000";
constexpr const char* kGreen = "#008000";

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text::SingleLine(text)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A log copy's name in a link: only the characters a file name of ours holds pass unchanged.
std::string LinkTarget(std::string_view name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : name) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_')
            out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string StatusText(int status) {
    switch (status) {
    case 0:
        return "0 concluído";
    case 1:
        return "1 instalação abortada";
    case 2:
        return "2 não iniciada";
    case 3:
        return "3 concluído com falhas";
    default:
        return std::to_string(status) + " interrompido";
    }
}

std::string Duration(long long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// "2026-12-17T04:30:00" as "17/12/2026 04:30:00".
std::string When(const std::string& iso) {
    if (iso.size() != 19 || iso[10] != 'T')
        return iso;
    return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4) + " " + iso.substr(11);
}

std::string FailureCell(const SiteRecord& r) {
    if (r.failureLines.empty())
        return "0";
    return std::to_string(r.failureLines.size()) + ": " + r.failureLines.front();
}

std::string PackagesCell(const SiteRecord& r) {
    return std::to_string(r.FromServer()) + " do servidor, " + std::to_string(r.FromMaker()) + " do fabricante";
}

const char* kStyle = "body{font-family:sans-serif;margin:1.5em;color:#202020}"
                     "table{border-collapse:collapse;width:100%}"
                     "th,td{border:1px solid #b0b0b0;padding:.35em .6em;text-align:left;vertical-align:top}"
                     "th{background:#e8e8e8}td.falha{max-width:32em;overflow-wrap:anywhere}"
                     ".ok{color:#008000;font-weight:bold}.erro{color:#ff0000;font-weight:bold}";

std::string Row(const SiteRecord& r) {
    const std::string statusClass = r.Failed() ? "erro" : "ok";
    std::string row = "<tr><td>" + Escaped(r.computer) + "</td><td>" + Escaped(r.role) + "</td><td>" +
                      Escaped(When(r.end)) + "</td><td>" + Duration(r.seconds) + "</td><td class=\"" + statusClass +
                      "\">" + Escaped(StatusText(r.exitStatus)) + "</td><td class=\"falha\">" +
                      Escaped(FailureCell(r)) + "</td><td>" + PackagesCell(r) + "</td><td>";
    if (!r.logCopy.empty())
        row += "<a href=\"" + LinkTarget(r.logCopy) + "\">" + Escaped(r.logCopy) + "</a>";
    return row + "</td></tr>\n";
}

size_t Width(const std::string& utf8) {
    return text::DecodeUtf8(utf8).size();
}

} // namespace

std::string SitePageHtml(const std::vector<SiteRecord>& records, const std::string& refreshed) {
    const auto failed = std::count_if(records.begin(), records.end(), [](const SiteRecord& r) { return r.Failed(); });
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'\">\n<title>Instalações Olvaxen</title>\n<style>" +
        std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>Instalações Olvaxen</h1>\n<p>" +
        std::to_string(records.size()) + " computador(es), <span class=\"" + (failed ? "erro" : "ok") + "\">" +
        std::to_string(failed) + " com falha</span>. Atualizado em " + Escaped(refreshed) + ".</p>\n<table>\n<tr>" +
        "<th>Computador</th><th>Papel</th><th>Última execução</th><th>Duração</th>" +
        "<th>Código de saída</th><th>Linhas de falha (a primeira)</th><th>Pacotes</th>" + "<th>Log</th></tr>\n";
    for (const SiteRecord& r : records)
        page += Row(r);
    return page + "</table>\n</body>\n</html>\n";
}

std::string SiteTableText(const std::vector<SiteRecord>& records) {
    std::vector<std::vector<std::string>> rows = {
        {"Computador", "Papel", "Última execução", "Duração", "Saída", "Pacotes", "Falhas"}};
    for (const SiteRecord& r : records)
        rows.push_back({text::SingleLine(r.computer), text::SingleLine(r.role), text::SingleLine(When(r.end)),
                        Duration(r.seconds), StatusText(r.exitStatus), PackagesCell(r),
                        text::SingleLine(FailureCell(r))});
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], Width(row[i]));
    }
    std::string table;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size())
                line += std::string(widths[i] - Width(row[i]) + 2, ' ');
        }
        table += line + "\n";
    }
    if (records.empty())
        table += "(nenhum resultado)\n";
    return table;
}

} // namespace olv::site
