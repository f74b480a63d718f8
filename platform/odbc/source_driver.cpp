#include "platform/odbc/source_driver.h"

#include "platform/odbc/odbc_ini.h"

#include <algorithm>
#include <optional>
#include <strings.h>

namespace olv::platform::odbc {
namespace {

// The value of `keyword` in a "KEY=value;KEY=value" text, keywords in any case.
std::optional<std::string> Attribute(const std::string& text, const std::string& keyword) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string pair = text.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos && ::strcasecmp(pair.substr(0, equals).c_str(), keyword.c_str()) == 0)
            return pair.substr(equals + 1);
        start = end + 1;
    }
    return std::nullopt;
}

struct SourceFound {
    OdbcIni ini;
    std::string driver;
};

std::optional<SourceFound> SourceDriver(const std::string& source) {
    for (const OdbcIni ini : {OdbcIni::User, OdbcIni::System}) {
        auto driver = ReadKey(ini, source, "Driver");
        if (driver && !driver->empty())
            return SourceFound{ini, *driver};
    }
    return std::nullopt;
}

// ";KEY=value" for each attribute of the system's section; a value the connection text could
// not hold plainly is left for the driver to miss.
std::string SystemAttributes(const std::string& source) {
    std::string text;
    for (const auto& key : Keys(OdbcIni::System, source)) {
        if (::strcasecmp(key.c_str(), "Driver") == 0 || ::strcasecmp(key.c_str(), "DSN") == 0 ||
            key.find_first_of("=;{}") != std::string::npos)
            continue;
        const auto value = ReadKey(OdbcIni::System, source, key);
        if (value && value->find_first_of(";{}") == std::string::npos)
            text += ";" + key + "=" + *value;
    }
    return text;
}

} // namespace

std::string WithSourceDriver(const std::string& connectionText) {
    const auto source = Attribute(connectionText, "DSN");
    if (!source || source->empty() || Attribute(connectionText, "DRIVER"))
        return connectionText;
    const auto found = SourceDriver(*source);
    // A library path is not a driver's name: the manager resolves that one itself.
    if (!found || found->driver.find('/') != std::string::npos ||
        found->driver.find_first_of("{};") != std::string::npos)
        return connectionText;
    std::string text = "DRIVER={" + found->driver + "};" + connectionText;
    if (found->ini == OdbcIni::System && HasSection(OdbcIni::User, *source))
        text += SystemAttributes(*source);
    return text;
}

} // namespace olv::platform::odbc
