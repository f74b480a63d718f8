#include "platform/odbc/registry_odbc.h"

#include "platform/odbc/odbc_ini.h"

#include <strings.h>
#include <vector>

namespace olv::platform::odbc {
namespace {

std::vector<std::string> Parts(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path + "\\") {
        if (c != '\\') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    return parts;
}

bool Same(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

class OdbcIniKey : public RegistryKey {
public:
    OdbcIniKey(OdbcIni ini, std::string section) : ini_(ini), section_(std::move(section)) {}

    std::optional<std::string> ReadString(const std::string& name) override { return ReadKey(ini_, section_, name); }
    Status WriteString(const std::string& name, const std::string& value) override {
        return WriteKey(ini_, section_, name, value);
    }

private:
    OdbcIni ini_;
    std::string section_;
};

} // namespace

std::optional<std::string> DataSourceOfKey(const std::string& path) {
    if (path.find("\\\\") != std::string::npos)
        return std::nullopt;
    auto parts = Parts(path);
    if (parts.size() == 5 && Same(parts[1], "WOW6432Node"))
        parts.erase(parts.begin() + 1);
    if (parts.size() == 4 && Same(parts[0], "Software") && Same(parts[1], "ODBC") && Same(parts[2], "ODBC.INI"))
        return parts[3];
    return std::nullopt;
}

OpenedKey OdbcRegistry::CreateKey(RegistryRoot root, const std::string& path) {
    const auto dataSource = DataSourceOfKey(path);
    if (!dataSource)
        return others_.CreateKey(root, path);
    const OdbcIni ini = root == RegistryRoot::CurrentUser ? OdbcIni::User : OdbcIni::System;
    if (Status added = AddSection(ini, *dataSource); !added)
        return {std::move(added), nullptr};
    return {Status::Ok(), std::make_unique<OdbcIniKey>(ini, *dataSource)};
}

} // namespace olv::platform::odbc
