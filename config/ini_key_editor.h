#pragma once
// Writes keys into an ini file on disk, one read and one write per key, as the Windows
// profile-string write does: a key already written stays written when a later one fails.
#include "platform/files.h"

#include <string>

namespace olv::config {

class IniKeyEditor {
public:
    IniKeyEditor(platform::Files& files, std::string fileName) : files_(files), fileName_(std::move(fileName)) {}

    // Sets the key (see SetIniKey); a missing file is created when its folder exists. The value
    // is UTF-8 and is written in the file's encoding: Windows-1252, or UTF-8 / UTF-16 when the
    // file starts with that byte-order mark. Fails when the file cannot be read or written.
    Status WriteString(const std::string& section, const std::string& key, const std::string& value);

    const std::string& FileName() const { return fileName_; }

private:
    platform::Files& files_;
    std::string fileName_;
};

} // namespace olv::config
