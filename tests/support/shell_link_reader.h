#pragma once
// Two readers of .LNK files for tests, independent of the writer: a parser of the binary
// fields, and the liblnk command-line tool `lnkinfo`.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace olv::test {

struct ParsedLink {
    std::uint32_t flags = 0;
    std::uint32_t showCommand = 0;
    std::int32_t iconIndex = 0;
    std::string localBasePath;        // ANSI field, converted to UTF-8
    std::string localBasePathUnicode; // UTF-8
    std::string description, relativePath, workingFolder, arguments, iconLocation;
    std::string environmentTarget; // target of a link without LinkInfo, UTF-8
};

// nullopt when the bytes are not a well-formed shell link.
std::optional<ParsedLink> ParseShellLink(const std::string& bytes);

// The "Label : value" lines that `lnkinfo` prints for the file ("Local path",
// "Working directory", "Command line arguments" ...); empty when the tool failed.
std::map<std::string, std::string> LnkInfo(const std::filesystem::path& file);

} // namespace olv::test
