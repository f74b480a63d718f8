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

std::optional<std::string> SourceDriver(const std::string& source) {
    for (const OdbcIni ini : {OdbcIni::User, OdbcIni::System}) {
        auto driver = ReadKey(ini, source, "Driver");
        if (driver && !driver->empty())
            return driver;
    }
    return std::nullopt;
}

} // namespace

std::string WithSourceDriver(const std::string& connectionText) {
    const auto source = Attribute(connectionText, "DSN");
    if (!source || source->empty() || Attribute(connectionText, "DRIVER"))
        return connectionText;
    const auto driver = SourceDriver(*source);
    // A library path is not a driver's name: the manager resolves that one itself.
    if (!driver || driver->find('/') != std::string::npos || driver->find_first_of("{};") != std::string::npos)
        return connectionText;
    return "DRIVER={" + *driver + "};" + connectionText;
}

} // namespace olv::platform::odbc
