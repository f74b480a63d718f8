/*
 * Builds the support bundle, a zip of an installation's diagnostics, and saves and uploads it.
 * DiagnosticBundle adds the newest run logs, the two settings files under the install root and the
 * program's own settings file, each passed through MaskPasswords with the configured secrets. It
 * then adds resumo.txt: version, computer, free space, dictionary readings, ODBC attributes,
 * running ERP programs, packages present and the files that could not be read.
 * SaveDiagnosticBundle makes the log folder, names the bundle from the computer name and the
 * clock, writes it and uploads it by FTP from that folder. A failed write returns an empty path; a
 * failed upload only logs where the file lies.
 */
#include "checks/diagnostic_bundle.h"

#include "checks/erp_programs.h"
#include "checks/installed_packages.h"
#include "checks/password_mask.h"
#include "checks/zip_writer.h"
#include "dataaccess/registered_dictionaries.h"
#include "model/version.h"
#include "text/names.h"
#include "text/paths.h"
#include "transfer/transfer.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace olv::checks {
namespace {

// Joined to installRoot by plain concatenation, so installRoot must already end in a backslash, as
// "C:\\" does in the tests.
constexpr char kLogFolder[] = "olvaxen\\tmp\\";
constexpr char kUploadFolder[] = "/www/olvaxen/instalacoes";

// The data source's attributes a support technician reads; a password among them is masked.
constexpr std::array<const char*, 9> kOdbcAttributes = {
    "Driver", "Description", "DATADICTIONARY", "Database", "Exclusive", "ReadOnly", "UID", "PWD", "Password"};

// Run logs are named f + yy-mm-dd hhmmss + .txt, so their names sort as their times.
std::vector<std::string> NewestLogs(platform::Files& files, const std::string& folder) {
    std::vector<std::string> logs;
    for (auto& name : files.List(folder)) {
        // The match ignores case, so "F26-12-17 090000.TXT" qualifies too; the stored name keeps
        // its own case.
        const std::string upper = text::UpperAscii(name);
        // Only listed names that FileExists confirms are kept, so an entry matching the pattern
        // but not answering as a file is dropped.
        if (upper.starts_with("F") && upper.ends_with(".TXT") && files.FileExists(folder + name))
            logs.push_back(std::move(name));
    }
    // The fixed-width two-digit fields make a plain string sort chronological.
    std::sort(logs.begin(), logs.end());
    // Keeps only the last kLogsInBundle. With logs of the 14th to the 17th and a limit of 3, the
    // 14th's is erased.
    if (logs.size() > kLogsInBundle)
        logs.erase(logs.begin(), logs.end() - static_cast<std::ptrdiff_t>(kLogsInBundle));
    return logs;
}

// One header line per dictionary place (root name and key), then one indented "name=value" line
// for each listed attribute the key holds.
std::string OdbcEntries(platform::Registry& registry) {
    std::string out;
    for (const auto& place : dataaccess::kDictionaryPlaces) {
        out += std::string(place.root == platform::RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE"
                                                                              : "HKEY_CURRENT_USER") +
               place.key + "\n";
        const auto opened = registry.CreateKey(place.root, place.key);
        // A key that won't open is noted with its status message and the next place is tried, so
        // every place still gets a header.
        if (!opened.status || !opened.key) {
            out += "  (não abriu: " + opened.status.message + ")\n";
            continue;
        }
        // Attributes the key lacks are left out. PWD and Password values go in as read; they are
        // masked only by the MaskPasswords pass over the whole summary in DiagnosticBundle.
        for (const char* name : kOdbcAttributes) {
            if (const auto value = opened.key->ReadString(name))
                out += std::string("  ") + name + "=" + *value + "\n";
        }
    }
    return out;
}

std::string Summary(model::RunContext& run, const std::string& installRoot) {
    auto& os = run.Os();
    std::string out = "Versão do instalador: " + std::string(model::kProgramVersion) + "\n";
    out += "Computador: " + os.system.ComputerName() + "\n";
    out += "Pasta de instalação: " + installRoot + "\n";
    const auto free = os.files.FreeSpace(installRoot);
    // An unknown free space prints "desconhecido" instead of failing the summary.
    out += "Espaço livre: " + (free ? std::to_string(*free) + " bytes" : std::string("desconhecido")) + "\n";
    out += "\nLer:\n";
    for (const auto& place : dataaccess::kDictionaryPlaces)
        out += std::string(place.logPrefix) + dataaccess::ReadDictionary(os.registry, place) + "\n";
    out += "\nEntradas ODBC de DTVDAT:\n" + OdbcEntries(os.registry);
    out += "\nProgramas do ERP em execução:\n";
    // RunningPrograms keeps the order of ErpProgramNames; with none running the section gets the
    // single line "nenhum".
    const auto running = RunningPrograms(os.processes, ErpProgramNames(run, installRoot));
    for (const auto& name : running)
        out += "  " + name + "\n";
    if (running.empty())
        out += "  nenhum\n";
    out += "\nPacotes presentes:\n";
    for (const auto& place : PackagesPresent(os.files, installRoot))
        out += "  " + place.zip + "\n";
    return out;
}

// A read failure does not stop the bundle: it is appended to `missing` as "name: path: message"
// and later listed in resumo.txt.
void AddFile(ZipWriter& zip, platform::Files& files, const std::string& path, const std::string& name,
             const std::vector<std::string>& secrets, std::string& missing) {
    auto bytes = files.ReadFile(path);
    if (!bytes) {
        missing += name + ": " + path + ": " + bytes.Message() + "\n";
        return;
    }
    zip.Add(name, MaskPasswords(bytes.Value(), secrets));
}

// Makes each missing level of `folder` (which ends in a backslash) below the install root.
void MakeFolders(platform::Files& files, const std::string& installRoot, const std::string& below) {
    std::string path = installRoot;
    // Creates each level in turn. With root "C:\\" and "olvaxen\\tmp\\", "C:\\olvaxen\\" is made
    // before "C:\\olvaxen\\tmp\\". Creation failures are ignored here and surface when the bundle
    // is written.
    for (const auto part : text::SplitPath(below)) {
        path += std::string(part) + "\\";
        if (!files.DirectoryExists(path))
            (void)files.CreateDirectory(path); // the write that follows says what failed
    }
}

std::string BundleName(model::RunContext& run) {
    const auto t = run.Os().clock.Now();
    char stamp[32];
    // Year is taken modulo 100. 2026-12-17 10:15:42 gives "26-12-17 101542"; six two-digit fields
    // fit the 32-byte buffer.
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d %02d%02d%02d", t.year % 100, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string computer = run.Os().system.ComputerName();
    // A name fit for a file on both systems and on the server.
    for (char& c : computer) {
        // Path separators and the characters Windows forbids in file names become '_'; an empty
        // computer name falls back to "computador".
        if (text::IsSeparator(c) || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            c = '_';
    }
    return "diagnostico " + (computer.empty() ? std::string("computador") : computer) + " " + stamp + ".zip";
}

} // namespace

std::string DiagnosticBundle(model::RunContext& run, const std::string& installRoot) {
    auto& files = run.Os().files;
    const Settings& settings = run.Config();
    // The secrets are read once and used for every entry, the summary included.
    const std::vector<std::string> secrets = settings.Secrets();
    ZipWriter zip(run.Os().clock.Now());
    std::string missing;
    const std::string logFolder = installRoot + kLogFolder;
    // Logs go under "logs/" in the zip, keeping their file names.
    for (const auto& log : NewestLogs(files, logFolder))
        AddFile(zip, files, logFolder + log, "logs/" + log, secrets, missing);
    AddFile(zip, files, installRoot + "olvaxen\\config.ini", "config.ini", secrets, missing);
    AddFile(zip, files, installRoot + "olvaxen\\exe\\estacao.ini", "estacao.ini", secrets, missing);
    // The program's own settings file is read through ReadSettingsFile from settings.sourceFile,
    // not through the installation's files, and a failure is recorded like AddFile's.
    if (auto own = ReadSettingsFile(settings.sourceFile))
        zip.Add("instalador.ini", MaskPasswords(own.Value(), secrets));
    else
        missing += "instalador.ini: " + own.Message() + "\n";
    // The summary is built after every file is tried, so the "Não incluídos" list is complete, and
    // it is masked like the files.
    std::string summary = Summary(run, installRoot);
    if (!missing.empty())
        summary += "\nNão incluídos:\n" + missing;
    zip.Add("resumo.txt", MaskPasswords(summary, secrets));
    return zip.Finish();
}

std::string SaveDiagnosticBundle(model::RunContext& run, const std::string& installRoot) {
    auto& files = run.Os().files;
    // The folders are made first so the write below has a place to go, even when the installation
    // folder is gone.
    MakeFolders(files, installRoot, kLogFolder);
    const std::string name = BundleName(run);
    const std::string path = installRoot + kLogFolder + name;
    // The bundle is fully built before the write is attempted.
    const std::string bundle = DiagnosticBundle(run, installRoot);
    if (Status written = run.BesideEvents([&] { return files.WriteFile(path, bundle); }); !written) {
        run.Log("*** Não gravei o pacote de diagnóstico em " + path + ": " + written.message);
        // An unwritten bundle returns an empty path and is not uploaded.
        return "";
    }
    run.Log("Pacote de diagnóstico gravado em " + path);
    run.PintaPalavras();
    const Settings& settings = run.Config();
    // The upload sends the saved file from the log folder by name, not the bytes in memory. A
    // failed upload still returns the path, since the file is on disk.
    if (transfer::PutFileFtp(run, settings.ftpUser, settings.ftpPassword, settings.ftpHost, kUploadFolder,
                             installRoot + kLogFolder, name))
        run.Log("Pacote de diagnóstico enviado para " + settings.ftpHost + kUploadFolder + "/" + name);
    else
        run.Log("*** Não enviei o pacote de diagnóstico para " + settings.ftpHost + kUploadFolder +
                "; envie o arquivo " + path + " ao suporte");
    return path;
}

} // namespace olv::checks
