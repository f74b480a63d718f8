#include "platform/odbc/odbc_installer_unixodbc.h"

#include "platform/odbc/odbc_ini.h"

#include <odbcinst.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <strings.h>

namespace olv::platform::odbc {
namespace {

using ConfigDataSourceFunction = BOOL (*)(HWND, WORD, LPCSTR, LPCSTR);

// Windows installer libraries and the host library that does their work.
struct LibraryName {
    const char* windows;
    const char* host;
};
constexpr LibraryName kLibraries[] = {{"ODBCCP32.DLL", "libodbcinst.so.2"}};

using BlockStep = std::function<std::string(const std::string&)>;

class DynamicLibrary : public OdbcInstallerLibrary {
public:
    DynamicLibrary(void* handle, BlockStep step)
        : handle_(handle, [](void* h) { ::dlclose(h); }), step_(std::move(step)) {}

    ConfigDataSourceEntry FindEntry(const std::string& name) override {
        void* symbol = ::dlsym(handle_.get(), name.c_str());
        if (!symbol)
            return {};
        const auto entry = reinterpret_cast<ConfigDataSourceFunction>(symbol);
        // The entry keeps the library loaded for as long as it is held.
        return [entry, library = handle_, step = step_](DataSourceRequest request, const std::string& driver,
                                                        const std::string& attributes) {
            const std::string block = step(attributes);
            return entry(nullptr, static_cast<WORD>(request), driver.c_str(), block.c_str()) != 0;
        };
    }

private:
    std::shared_ptr<void> handle_;
    BlockStep step_;
};

void SkipBlanks(const std::string& text, size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
}

// A double-quoted text at `at`; no escapes, as the tool takes it.
std::optional<std::string> Quoted(const std::string& text, size_t& at) {
    SkipBlanks(text, at);
    if (at >= text.size() || text[at] != '"')
        return std::nullopt;
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos)
        return std::nullopt;
    std::string inner = text.substr(at + 1, end - at - 1);
    at = end + 1;
    return inner;
}

std::vector<std::string> SplitAttributes(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool IsWindowsPath(const std::string& text) {
    return (text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
            text[2] == '\\') ||
           text.rfind("\\\\", 0) == 0;
}

// "KEY=value\0KEY=value\0\0" into its entries.
std::vector<std::string> BlockEntries(const std::string& block) {
    std::vector<std::string> entries;
    for (size_t start = 0; start < block.size() && block[start] != '\0';) {
        const size_t end = std::min(block.find('\0', start), block.size());
        entries.push_back(block.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

bool HasKey(const std::string& entry, const char* key) {
    const size_t length = std::strlen(key);
    return entry.size() > length && entry[length] == '=' && ::strncasecmp(entry.c_str(), key, length) == 0;
}

} // namespace

// A driver of this host cannot open a Windows path, so such a value is given as the host's path.
std::string UnixOdbcInstaller::HostAttribute(const std::string& attribute) const {
    const auto equals = attribute.find('=');
    const std::string value = equals == std::string::npos ? "" : attribute.substr(equals + 1);
    const auto native = IsWindowsPath(value) ? files_.NativePath(value) : std::nullopt;
    return native ? attribute.substr(0, equals + 1) + *native : attribute;
}

// The older registrations name the data dictionary (Dd=, DBQ=), never a database. The stand-in
// driver opens the database its source names, and the dictionary is that database: without a
// database of its own the source would open an empty one.
std::string UnixOdbcInstaller::WithDictionaryDatabase(const std::string& block) const {
    const auto entries = BlockEntries(block);
    std::optional<std::string> dictionary;
    for (const auto& entry : entries) {
        if (HasKey(entry, "Database"))
            return block;
        if (!dictionary && (HasKey(entry, "Dd") || HasKey(entry, "DBQ")))
            dictionary = entry.substr(entry.find('=') + 1);
    }
    if (!dictionary)
        return block;
    std::string extended;
    for (const auto& entry : entries)
        extended += entry + '\0';
    return extended + HostAttribute("Database=" + *dictionary) + '\0' + '\0';
}

std::optional<ToolAction> ParseToolAction(const std::string& parameters) {
    const std::string start = "/A {";
    if (parameters.size() < start.size() || ::strncasecmp(parameters.c_str(), start.c_str(), start.size()) != 0)
        return std::nullopt;
    size_t at = start.size();
    SkipBlanks(parameters, at);
    ToolAction action;
    while (at < parameters.size() && std::isalpha(static_cast<unsigned char>(parameters[at])))
        action.action += static_cast<char>(std::toupper(static_cast<unsigned char>(parameters[at++])));
    const auto driver = Quoted(parameters, at);
    const auto attributes = Quoted(parameters, at);
    SkipBlanks(parameters, at);
    if (action.action.empty() || !driver || !attributes || at + 1 != parameters.size() || parameters[at] != '}')
        return std::nullopt;
    action.driver = *driver;
    action.attributes = SplitAttributes(*attributes);
    return action;
}

std::unique_ptr<OdbcInstallerLibrary> UnixOdbcInstaller::LoadLibrary(const std::string& name) {
    for (const auto& library : kLibraries) {
        if (::strcasecmp(name.c_str(), library.windows) != 0)
            continue;
        void* handle = ::dlopen(library.host, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        return std::make_unique<DynamicLibrary>(
            handle, [this](const std::string& block) { return WithDictionaryDatabase(block); });
    }
    return nullptr;
}

// What odbcconf.exe would do, done here: the attributes go to the installer as a block, each
// Windows path as the host's path.
Status UnixOdbcInstaller::StartConfigurationTool(const std::string& parameters, const std::string&) {
    const auto action = ParseToolAction(parameters);
    if (!action || (action->action != "CONFIGDSN" && action->action != "CONFIGSYSDSN"))
        return Status::Error("Ação da ferramenta de configuração ODBC não reconhecida: " + parameters);
    std::string block;
    for (const std::string& attribute : action->attributes)
        block += HostAttribute(attribute) + '\0';
    block += '\0';
    const WORD request = action->action == "CONFIGDSN" ? ODBC_ADD_DSN : ODBC_ADD_SYS_DSN;
    if (!SQLConfigDataSource(nullptr, request, action->driver.c_str(), block.c_str()))
        return Status::Error(InstallerError("Falha ao configurar a fonte de dados"));
    return Status::Ok();
}

// The installed drivers come as one block of NUL-ended names, ended by one more NUL.
bool UnixOdbcInstaller::DriverInstalled(const std::string& driver) {
    std::vector<char> names(16384, '\0');
    WORD used = 0;
    if (!::SQLGetInstalledDrivers(names.data(), static_cast<WORD>(names.size() - 1), &used))
        return false;
    for (const char* name = names.data(); *name != '\0' && name < names.data() + names.size();
         name += strlen(name) + 1) {
        if (::strcasecmp(name, driver.c_str()) == 0)
            return true;
    }
    return false;
}

} // namespace olv::platform::odbc
