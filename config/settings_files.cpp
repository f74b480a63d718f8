#include "config/settings_files.h"

#include "config/template_text.h"
#include "model/time_text.h"
#include "text/encoding.h"
#include "text/names.h"

namespace olv::config {
namespace {

// The settings file keeps key names as typed; they are found without regard to case.
std::string TemplateSetting(const Settings& settings, const std::string& name) {
    for (const auto& [key, value] : settings.templates) {
        if (text::SameName(key, name))
            return value;
    }
    return "";
}

// The first character of a text, a whole UTF-8 sequence when it is not ASCII.
std::string FirstCharacter(const std::string& text) {
    return text.empty() ? "" : text.substr(0, text::NextUtf8(text).length);
}

// The letter under which this computer reaches the ERP's data: the server's when its data
// folder answers there, else the install root's.
std::string DataLetter(platform::Files& files, const std::string& root, const std::string& serverLetter) {
    const std::string server = FirstCharacter(serverLetter);
    if (!server.empty() && files.FileExists(server + ":\\olvaxen\\dat\\fatcdemp.dat"))
        return server;
    return FirstCharacter(root);
}

TemplateValues Values(model::RunContext& run, const std::string& root, const std::string& serverLetter,
                      const std::string& serverName) {
    const Settings& settings = run.Config();
    TemplateValues values{
        {"letra", DataLetter(run.Os().files, root, serverLetter)},
        {"raiz", root},
        {"servidor", serverName},
        {"ftp_host", settings.ftpHost},
        {"ftp_usuario", settings.ftpUser},
    };
    for (const char* name : kTemplateSettings)
        values[name] = TemplateSetting(settings, name);
    return values;
}

Status WriteFromTemplate(model::RunContext& run, const std::string& folder, const std::string& name,
                         std::string_view text, TemplateValues& values) {
    auto& files = run.Os().files;
    std::string target = folder + name + ".ini";
    if (files.FileExists(target))
        target = folder + name + "VAZIO.ini";
    run.Log("Criar " + target);
    if (files.FileExists(target))
        return Status::Ok();
    auto& clock = run.Os().clock;
    values["carimbo"] = model::DateTimeText(clock.Now(), clock.Locale());
    // A file that appeared meanwhile is kept too; a full disk leaves no cut file behind, which a
    // later run would take for the site's own. Written durably, beside the window's events.
    const std::string bytes = FileBytes(RenderTemplate(text, values));
    const Status written = run.BesideEvents([&] { return files.WriteNewFile(target, bytes); });
    if (!written)
        return written;
    run.Log("Criado " + target);
    return Status::Ok();
}

} // namespace

Status Cria_Est_Conf(model::RunContext& run, const std::string& root, const std::string& serverLetter,
                     const std::string& serverName) {
    TemplateValues values = Values(run, root, serverLetter, serverName);
    const Status site = WriteFromTemplate(run, root + "olvaxen\\", "config", kSiteTemplate, values);
    if (!site)
        return site;
    return WriteFromTemplate(run, root + "olvaxen\\exe\\", "estacao", kStationTemplate, values);
}

} // namespace olv::config
