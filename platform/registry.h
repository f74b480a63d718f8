#pragma once
// The registry as the data-source actions use it: keys opened with creation allowed, and
// string values read and written in them.
#include "platform/status.h"

#include <memory>
#include <optional>
#include <string>

namespace olv::platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // The text of a string value; nullopt when the key holds no value of that name.
    virtual std::optional<std::string> ReadString(const std::string& name) = 0;
    virtual Status WriteString(const std::string& name, const std::string& value) = 0;
};

struct OpenedKey {
    Status status;
    std::unique_ptr<RegistryKey> key; // set when status is ok
};

class Registry {
public:
    virtual ~Registry() = default;
    // Opens the key ("\Software\ODBC\ODBC.INI\DTVDAT") under the root, creating it empty
    // when absent; as on Windows, a key created this way stays, even when nothing is
    // written into it.
    virtual OpenedKey CreateKey(RegistryRoot root, const std::string& path) = 0;
};

} // namespace olv::platform
