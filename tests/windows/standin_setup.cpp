// A stand-in driver setup library for the ODBC installer tests: its ConfigDSN adds or removes
// the data source named by "DSN=" with the other attributes as its values, as a driver's
// setup does, through the installer's own profile calls.
#include <windows.h>

#include <odbcinst.h>

#include <cstring>
#include <string>

namespace {

// "DSN=name\0KEY=value\0...\0" -> each entry in turn.
template <typename Visit> void EachAttribute(LPCSTR attributes, Visit visit) {
    for (const char* entry = attributes; entry && *entry; entry += std::strlen(entry) + 1) {
        const std::string text = entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            visit(text.substr(0, equals), text.substr(equals + 1));
    }
}

} // namespace

extern "C" __declspec(dllexport) BOOL WINAPI ConfigDSN(HWND, WORD request, LPCSTR driver, LPCSTR attributes) {
    std::string name;
    EachAttribute(attributes, [&name](const std::string& key, const std::string& value) {
        if (key == "DSN")
            name = value;
    });
    if (name.empty())
        return FALSE;
    if (request == ODBC_REMOVE_DSN || request == ODBC_REMOVE_SYS_DSN)
        return SQLRemoveDSNFromIni(name.c_str());
    if (request == ODBC_ADD_SYS_DSN)
        SQLSetConfigMode(ODBC_SYSTEM_DSN);
    BOOL ok = SQLWriteDSNToIni(name.c_str(), driver);
    EachAttribute(attributes, [&](const std::string& key, const std::string& value) {
        if (key != "DSN")
            ok = ok && SQLWritePrivateProfileString(name.c_str(), key.c_str(), value.c_str(), "ODBC.INI");
    });
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return ok;
}
