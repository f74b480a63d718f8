#pragma once
// The destination folder of an extraction. Folders and files are matched to existing ones
// without regard to case, as Windows does ("OLVAXEN\exe" lands in "olvaxen\exe"). Each
// folder is resolved from its parent, and created when missing, once per extraction, and the
// names in it are read once: the work grows with the number of folders, not with the depth
// of each entry times its depth, and large archives do not search their folders again for
// every entry.
#include "platform/files.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace olv::transfer {

class Destination {
public:
    Destination(platform::Files& files, const std::string& folder);

    // The destination folder, as a Windows path.
    const std::string& Root() const { return root_; }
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
        std::string hostPath;
        bool listed = false;                                          // whether `names` holds what is on disk
        std::map<std::u32string, std::string> names;                  // folded name -> name on disk
        std::map<std::u32string, std::unique_ptr<Folder>> subfolders; // resolved ones, by folded name
    };

    Result<Folder*> Resolve(const std::vector<std::string>& folders);
    Result<Folder*> Subfolder(Folder& parent, const std::string& name);
    Folder& Listed(Folder& folder);

    platform::Files& files_;
    std::string root_;
    std::unique_ptr<Folder> top_; // the destination itself, once prepared
};

// Creates a folder and its missing parents, one level at a time.
Status ForceDirectories(platform::Files& files, const std::string& folder);

} // namespace olv::transfer
