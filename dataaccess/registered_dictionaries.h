#pragma once
// "Ler": the data-dictionary path registered for DTVDAT in the three places where Windows
// may hold it, each read and written to the log.
#include "model/run_context.h"
#include "platform/registry.h"

#include <array>
#include <string>

namespace olv::dataaccess {

struct DictionaryPlace {
    platform::RegistryRoot root;
    const char* key;
    const char* logPrefix; // the log line is this prefix and the value
};

// In the order they are read: the 32-bit programs' system entry, the system entry (which
// must be empty) and the current user's entry.
inline constexpr std::array<DictionaryPlace, 3> kDictionaryPlaces = {{
    {platform::RegistryRoot::LocalMachine, "\\Software\\WOW6432Node\\ODBC\\ODBC.INI\\DTVDAT", "WOW6432Node: "},
    {platform::RegistryRoot::LocalMachine, "\\Software\\ODBC\\ODBC.INI\\DTVDAT",
     "deve estar vazio: HKEY_LOCAL_MACHINE: "},
    {platform::RegistryRoot::CurrentUser, "\\Software\\ODBC\\ODBC.INI\\DTVDAT", "--> HKEY_CURRENT_USER: "},
}};

// The value "DATADICTIONARY" of the place's key, opened with creation allowed; empty when the
// value is missing or the key cannot be opened. Fit for one line.
std::string ReadDictionary(platform::Registry& registry, const DictionaryPlace& place);

// Reads the three places in order, logging each; the values in the same order.
std::array<std::string, 3> ReadRegisteredDictionaries(model::RunContext& context);

} // namespace olv::dataaccess
