#pragma once
// Parts of Windows paths ("C:\OLVAXEN\exe\olvaxen.exe"), taken apart as text.
#include <string_view>
#include <vector>

namespace olv::text {

// "\" and "/" both separate the folders of a Windows path.
bool IsSeparator(char c);
// The names between separators, without the empty ones that doubled or final separators leave
// ("OLVAXEN\\exe/" -> OLVAXEN, exe).
std::vector<std::string_view> SplitPath(std::string_view path);

// An ASCII letter.
bool IsDriveLetter(char c);
// Exactly a drive: a letter and a colon ("S:").
bool IsDrive(std::string_view text);
// A drive and whatever follows it ("C:", "C:OLVAXEN", "C:\OLVAXEN").
bool StartsWithDrive(std::string_view path);
// A path from the root of a drive ("C:\...").
bool IsDrivePath(std::string_view path);

// The file name: what follows the last separator or drive colon; the whole path when it has
// neither ("C:\exe\setup.exe" -> "setup.exe").
std::string_view FileName(std::string_view path);
// The folder with its final separator: what precedes the file name ("C:\exe\setup.exe" ->
// "C:\exe\"); empty when the path is a file name alone.
std::string_view FolderPath(std::string_view path);

} // namespace olv::text
