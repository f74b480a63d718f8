#pragma once
// The destination folder of an extraction. Folders and files are matched to existing ones
// without regard to case, as Windows does ("OLVAXEN\exe" lands in "olvaxen\exe"). Each
// folder is resolved, and created when missing, once per extraction, and its file names
// are read once, so that large archives do not search their folders again for every entry.
#include "platform/files.h"

#include <map>
#include <string>
#include <vector>

namespace olv::transfer {

class Destination {
public:
    Destination(platform::Files& files, const std::string& folder);

    // Whether the destination names a place on this machine at all.
    bool Addressable() const;
    // Creates the destination folder with its missing parents.
    Status Prepare();

    struct Place {
        std::string hostFolder;
        std::string fileName; // the spelling of an existing file of that name, else the entry's
    };
    // The host folder (created with its missing parents) and the file name for a file of
    // the entry folders `folders`.
    Result<Place> FilePlace(const std::vector<std::string>& folders, const std::string& fileName);
    // Creates the entry folders `folders`.
    Status MakeFolders(const std::vector<std::string>& folders);

private:
    struct Folder {
        std::string windowsPath;
        std::string hostPath;
        bool listed = false;
        std::map<std::u32string, std::string> files; // folded name -> name on disk
    };

    Result<Folder*> Resolve(const std::vector<std::string>& folders);
    Folder& Listed(Folder& folder);

    platform::Files& files_;
    std::string root_;
    std::map<std::u32string, Folder> folders_; // by folded path below the destination
};

// Creates a folder and its missing parents, one level at a time.
Status ForceDirectories(platform::Files& files, const std::string& folder);

} // namespace olv::transfer
