#pragma once
// Sections of unixODBC's odbc.ini, the current user's or the system's. Reads come from one
// reading of the file, made again only when the file changed; writes go through the
// installer library's profile calls. The installer's configuration mode is one setting for
// the whole process: every write sets it and puts it back, under one lock.
#include "platform/status.h"

#include <optional>
#include <string>
#include <vector>

namespace olv::platform::odbc {

enum class OdbcIni { User, System };

std::vector<std::string> Sections(OdbcIni ini);
// Whether the file holds a section of this name, in any case.
bool HasSection(OdbcIni ini, const std::string& section);
std::vector<std::string> Keys(OdbcIni ini, const std::string& section);
std::optional<std::string> ReadKey(OdbcIni ini, const std::string& section, const std::string& key);
Status WriteKey(OdbcIni ini, const std::string& section, const std::string& key, const std::string& value);
// Adds the section with no key in it; nothing happens when it exists.
Status AddSection(OdbcIni ini, const std::string& section);

// The installer library's last error text, or `fallback` when it recorded none.
std::string InstallerError(const std::string& fallback);

} // namespace olv::platform::odbc
