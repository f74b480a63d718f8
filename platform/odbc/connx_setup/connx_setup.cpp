// ConfigDSN of the stand-in middleware driver: records a data source's attributes in
// odbc.ini, user or system as the installer's configuration mode says, the way a driver's
// own setup does. Adding a data source that exists updates it: values written into its
// section before (the data dictionary's path) stay. The SQLite driver behind it is told
// never to create a database file: a missing dictionary fails the connection.
#include <odbcinst.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Attribute = std::pair<std::string, std::string>;

// "KEY=value\0KEY=value\0\0" into pairs; entries without "=" are ignored.
std::vector<Attribute> ParseAttributes(const char* block) {
    std::vector<Attribute> attributes;
    for (const char* entry = block; entry && *entry; entry += std::strlen(entry) + 1) {
        const char* equals = std::strchr(entry, '=');
        if (equals)
            attributes.emplace_back(std::string(entry, equals), std::string(equals + 1));
    }
    return attributes;
}

bool SameKeyword(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

bool Fail(DWORD code, const char* message) {
    SQLPostInstallerError(code, message);
    return false;
}

bool WriteAttributes(const std::string& dsn, const std::vector<Attribute>& attributes) {
    for (const auto& [key, value] : attributes) {
        if (SameKeyword(key, "DSN") || SameKeyword(key, "Driver"))
            continue;
        if (!SQLWritePrivateProfileString(dsn.c_str(), key.c_str(), value.c_str(), "odbc.ini"))
            return false;
    }
    return true;
}

} // namespace

extern "C" BOOL INSTAPI ConfigDSN(HWND, WORD request, LPCSTR driver, LPCSTR attributeBlock) {
    const auto attributes = ParseAttributes(attributeBlock);
    std::string dsn;
    for (const auto& [key, value] : attributes) {
        if (SameKeyword(key, "DSN"))
            dsn = value;
    }
    if (dsn.empty())
        return Fail(ODBC_ERROR_INVALID_DSN, "DSN ausente");
    switch (request) {
    case ODBC_ADD_DSN:
        if (!driver || !SQLWritePrivateProfileString(dsn.c_str(), "Driver", driver, "odbc.ini") ||
            !SQLWritePrivateProfileString(dsn.c_str(), "NoCreat", "1", "odbc.ini"))
            return Fail(ODBC_ERROR_REQUEST_FAILED, "não foi possível gravar a fonte de dados");
        return WriteAttributes(dsn, attributes);
    case ODBC_CONFIG_DSN:
        return WriteAttributes(dsn, attributes);
    case ODBC_REMOVE_DSN:
        return SQLRemoveDSNFromIni(dsn.c_str());
    default:
        return Fail(ODBC_ERROR_INVALID_REQUEST_TYPE, "pedido desconhecido");
    }
}
