#include "dataaccess/data_source.h"

#include "dataaccess/data_source_texts.h"
#include "dataaccess/outside_text.h"
#include "model/program_start.h"

namespace olv::dataaccess {
namespace {

using platform::DataSourceRequest;

// What tells the system-source way from the user-source way.
struct Way {
    const char* cannotLoad;
    bool removeUserFirst;
    DataSourceRequest add;
    const char* added;
    const char* notAdded;
};

constexpr Way kSystemWay = {"o sistema não pode carregar a biblioteca    ODBCCP32.DLL", true,
                            DataSourceRequest::AddSystem, "Adicionei ODBC no system.",
                            "Falha ao tentar adicionar ODBC no system."};
constexpr Way kUserWay = {"hlib=0  (talves erro no dll)", false, DataSourceRequest::AddUser, "Adicionei ODBC no USER.",
                          "Falha ao tentar adicionar ODBC no USER."};

struct Values {
    std::string name, exclusive, description, dataBase, library, entry, driver;
};

void AddDataSource(model::RunContext& context, const Way& way, const Values& v) {
    const auto library = context.Os().odbcInstaller.LoadLibrary(v.library);
    if (!library) {
        context.Log(way.cannotLoad);
        return;
    }
    const auto entry = library->FindEntry(v.entry);
    if (!entry)
        return;
    const std::string list = AttributeBlock(RemoveAndAddList(v.name, v.dataBase, v.exclusive, v.description));
    if (way.removeUserFirst) {
        context.Log(entry(DataSourceRequest::RemoveUser, v.driver, list) ? "Removi ODBC do USERs."
                                                                         : "Falha ao remover ODBC do USERs.");
    }
    context.Log(entry(way.add, v.driver, list) ? way.added : way.notAdded);
    if (!context.Os().files.FileExists(v.dataBase)) {
        const std::string creation = AttributeBlock(CreationList(v.name, v.dataBase, v.exclusive, v.description));
        if (!entry(way.add, v.driver, creation))
            context.Log("Falha ao tentar criar o banco de dados");
    }
}

std::string ToolFolder(platform::Files& files) {
    return files.DirectoryExists("C:\\Windows\\Syswow64\\") ? "C:\\Windows\\Syswow64\\" : "C:\\Windows\\System32\\";
}

bool WriteCurrentUserDictionary(platform::Registry& registry, const std::string& dictionary) {
    const auto opened = registry.CreateKey(platform::RegistryRoot::CurrentUser, kDataSourceKey);
    return opened.status && opened.key && opened.key->WriteString(kDictionaryValue, dictionary);
}

} // namespace

bool RegisterDataSource(model::RunContext& context, const std::string& dictionary) {
    const bool found = context.Os().files.FileExists(dictionary);
    const std::string folder = ToolFolder(context.Os().files);
    // Both write to the disk (the registry durably, odbc.ini rewritten whole), which a busy disk
    // holds for a third of a second: beside the window's events.
    const bool written = context.BesideEvents([&] {
        const bool dictionaryWritten = WriteCurrentUserDictionary(context.Os().registry, dictionary);
        // Started and not waited for; its outcome shows in what "Ler" reads afterwards. On this host
        // the action is carried out at once, and a driver it cannot reach is no program that failed
        // to start.
        (void)context.Os().odbcInstaller.StartConfigurationTool(ConfigDsnParameters(dictionary), folder);
        return dictionaryWritten;
    });
    if (!written)
        context.Log("Falha ao registrar no HKEY_CURRENT_USER DTVDAT");
    return found;
}

std::string CheckDictionaryPath(model::RunContext& context, const std::string& dictionary,
                                const std::string& installRoot, const std::string& serverLetter) {
    if (context.Os().files.FileExists(dictionary)) {
        context.Log("Criar " + OneLine(dictionary));
        return dictionary;
    }
    context.Log("*** Não encontrei " + OneLine(dictionary));
    const std::string repaired = RepairDictionaryPath(dictionary, installRoot, serverLetter);
    context.Log("* Trocar para " + OneLine(repaired));
    return repaired;
}

void CreateODBCDriver(model::RunContext& context, const std::string& cDSNName, const std::string& cExclusive,
                      const std::string& cDescription, const std::string& cDataBase, const std::string& cDefaultPath,
                      const std::string& cConfigSql, const std::string& cDriver) {
    AddDataSource(context, kSystemWay,
                  {cDSNName, cExclusive, cDescription, cDataBase, cDefaultPath, cConfigSql, cDriver});
}

void CreateUserDataSource(model::RunContext& context) {
    AddDataSource(context, kUserWay,
                  {kDataSourceName, kExclusive, kUserDescription, kUserDictionary, kInstallerLibrary, kInstallerEntry,
                   kDriverName});
}

void StartCheckingTool(model::RunContext& context, const std::string& installRoot) {
    const std::string tool = installRoot + "olvaxen\\exe\\vistrel.exe";
    context.Log("Executando " + OneLine(tool));
    model::StartOrSay(context, tool);
}

} // namespace olv::dataaccess
