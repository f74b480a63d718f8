#pragma once
// The fixed values of the data source DTVDAT and the texts built from them: the attribute
// lists handed to the ODBC installer, the configuration tool's parameters, and the repair
// of a dictionary path that names the server's dictionary.
#include <string>
#include <vector>

namespace olv::dataaccess {

inline constexpr char kDataSourceName[] = "DTVDAT";
inline constexpr char kDriverName[] = "CONNX32";
inline constexpr char kInstallerLibrary[] = "ODBCCP32.DLL";
inline constexpr char kInstallerEntry[] = "SQLConfigDataSource";
inline constexpr char kExclusive[] = "0";
inline constexpr char kSystemDescription[] = "OLVAXEN INFORMATICA install";
inline constexpr char kUserDescription[] = "Ins.Sem.Runtime";
inline constexpr char kUserDictionary[] = "C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD";
inline constexpr char kDataSourceKey[] = "\\Software\\ODBC\\ODBC.INI\\DTVDAT";
inline constexpr char kDictionaryValue[] = "DATADICTIONARY";

// Entries "keyword=value", each ended by a NUL, the block ended by one more NUL.
std::string AttributeBlock(const std::vector<std::string>& entries);

// The list for removing and adding a data source, and the list of the creation request.
std::vector<std::string> RemoveAndAddList(const std::string& cDSNName, const std::string& cDataBase,
                                          const std::string& cExclusive, const std::string& cDescription);
std::vector<std::string> CreationList(const std::string& cDSNName, const std::string& cDataBase,
                                      const std::string& cExclusive, const std::string& cDescription);

// /A {CONFIGDSN "CONNX32" "DSN=DTVDAT|Server=localhost|Database=<dictionary>"}; nothing in
// the dictionary path is quoted or escaped.
std::string ConfigDsnParameters(const std::string& dictionary);

// The dictionary path with the server letter traded for the install root, doubled
// backslashes made single and the server's dictionary traded for the local one, all in
// upper case: "S:\olvaxen\dat\dtvdat_s.cdd" -> "C:\OLVAXEN\DAT\DTVDAT_C.CDD".
std::string RepairDictionaryPath(const std::string& path, const std::string& installRoot,
                                 const std::string& serverLetter);

} // namespace olv::dataaccess
