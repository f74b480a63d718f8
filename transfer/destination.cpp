#include "transfer/destination.h"

#include "text/names.h"
#include "text/paths.h"

namespace olv::transfer {
namespace {

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && text::IsSeparator(path.back()))
        path.pop_back();
    return path;
}

// Creating a folder that another step created meanwhile is no failure.
Status CreateOne(platform::Files& files, const std::string& folder) {
    Status created = files.CreateDirectory(folder);
    return created || created.kind == ErrorKind::Exists ? Status::Ok() : created;
}

} // namespace

Status ForceDirectories(platform::Files& files, const std::string& folder) {
    // The missing folders, deepest first, up to one that exists or to a drive or a share, which
    // cannot be created; a loop, so that no path is too deep for it.
    std::vector<std::string> missing;
    for (std::string path = WithoutTrailingSeparators(folder); !files.DirectoryExists(path);) {
        missing.push_back(path);
        const auto cut = path.find_last_of("\\/");
        const bool hasParent = cut != std::string::npos && cut > 2 && path.find_first_not_of("\\/") < cut;
        if (!hasParent)
            break;
        path = WithoutTrailingSeparators(path.substr(0, cut));
    }
    for (auto parent = missing.rbegin(); parent != missing.rend(); ++parent) {
        if (Status created = CreateOne(files, *parent); !created)
            return created;
    }
    return Status::Ok();
}

Destination::Destination(platform::Files& files, const std::string& folder)
    : files_(files), root_(WithoutTrailingSeparators(folder)) {}

bool Destination::Addressable() const {
    return files_.NativePath(root_).has_value();
}

Status Destination::Prepare() {
    if (Status made = ForceDirectories(files_, root_); !made)
        return made;
    const auto host = files_.NativePath(root_);
    if (!host)
        return Status::Error(ErrorKind::NotFound, root_);
    top_ = std::make_unique<Folder>(Folder{*host, false, {}, {}});
    return Status::Ok();
}

Result<Destination::Folder*> Destination::Resolve(const std::vector<std::string>& names) {
    Folder* folder = top_.get();
    for (const auto& name : names) {
        const auto subfolder = Subfolder(*folder, name);
        if (!subfolder)
            return subfolder;
        folder = *subfolder;
    }
    return folder;
}

// The folder `name` inside `parent`: one already resolved, else the one on disk whatever its
// spelling, else a new one.
Result<Destination::Folder*> Destination::Subfolder(Folder& parent, const std::string& name) {
    const std::u32string key = text::FoldedName(name);
    if (const auto known = parent.subfolders.find(key); known != parent.subfolders.end())
        return known->second.get();
    const auto [spelled, isNew] = Listed(parent).names.emplace(key, name);
    const auto host = files_.NativeFolder(parent.hostPath, spelled->second);
    if (!host)
        return host.AsStatus();
    // A folder the listing did not hold was just made, and is empty.
    auto folder = std::make_unique<Folder>(Folder{*host, isNew, {}, {}});
    return parent.subfolders.emplace(key, std::move(folder)).first->second.get();
}

Destination::Folder& Destination::Listed(Folder& folder) {
    if (!folder.listed) {
        for (const auto& name : files_.ListNative(folder.hostPath))
            folder.names.emplace(text::FoldedName(name), name);
        folder.listed = true;
    }
    return folder;
}

Status Destination::MakeFolders(const std::vector<std::string>& folders) {
    return Resolve(folders).AsStatus();
}

Result<Destination::Place> Destination::FilePlace(const std::vector<std::string>& folders,
                                                  const std::string& fileName) {
    const auto folder = Resolve(folders);
    if (!folder)
        return folder.AsStatus();
    const auto known = Listed(**folder).names.emplace(text::FoldedName(fileName), fileName).first;
    return Place{(*folder)->hostPath, known->second};
}

} // namespace olv::transfer
