#pragma once
// The ERP's settings files as templates. A template holds one line of the file per line of
// text; each line ends in "|" so that its trailing blanks stay visible, and "{name}" stands
// for a value composed at run time.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace olv::config {

using TemplateValues = std::map<std::string, std::string>;

// config.ini: {carimbo} time stamp, {letra} data letter, {contato_fabricante},
// {atendimento_fabricante}.
extern const std::string_view kSiteTemplate;
// estacao.ini: also {raiz} install root, {servidor} server name, the fiscal mail values and
// {ftp_host}, {ftp_usuario}.
extern const std::string_view kStationTemplate;

// The template's lines (UTF-8) with every "{name}" of `values` put in place, in one pass, so
// a value that itself holds braces is written as it is. An unknown name stays as written.
std::vector<std::string> RenderTemplate(std::string_view text, const TemplateValues& values);

// What the file holds: every line in Windows-1252 followed by CR LF, no byte-order mark.
// Characters that Windows-1252 lacks become "?".
std::string FileBytes(const std::vector<std::string>& lines);

} // namespace olv::config
