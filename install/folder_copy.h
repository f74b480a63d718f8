#pragma once
// A whole folder copied, files and subfolders, into another folder; files of the same name
// there are replaced. The source is only read.
#include "platform/files.h"

#include <string>

namespace olv::install {

struct FolderCopy {
    Status status;          // the first failure; the copy stops there
    std::string failedPath; // the file or folder it failed on
    int copied = 0;         // files copied
    int total = 0;          // files in the source
};

FolderCopy CopyFolder(platform::Files& files, const std::string& from, const std::string& to);

} // namespace olv::install
