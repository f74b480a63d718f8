#pragma once
// unixODBC's driver manager keeps what it looked up in odbc.ini in memory for 20 seconds, a
// data source it did not find included: a source registered meanwhile is still "not found".
// Naming the source's driver in the connection text takes the manager past that lookup; the
// driver still reads the source's own attributes.
#include <string>

namespace olv::platform::odbc {

// "DSN=name" with "DRIVER={driver};" before it, the driver as odbc.ini names it now (the
// user's file first, as the driver manager reads them); the text as it is when it names a
// driver already, names no source, or the source or its driver's name is not found.
// A system source that a user section of the same name without a driver hides (opening the
// user's key creates one) also gets its attributes in the text: the driver would read the
// empty user section and open no database of the source's.
std::string WithSourceDriver(const std::string& connectionText);

} // namespace olv::platform::odbc
