#include "transfer/destination.h"

#include "text/names.h"

namespace olv::transfer {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && IsSeparator(path.back()))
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
    const std::string path = WithoutTrailingSeparators(folder);
    if (files.DirectoryExists(path))
        return Status::Ok();
    const auto cut = path.find_last_of("\\/");
    // Stop at a drive or a share: a missing one cannot be created.
    const bool hasParent = cut != std::string::npos && cut > 2 && path.find_first_not_of("\\/") < cut;
    if (hasParent) {
        if (Status parent = ForceDirectories(files, path.substr(0, cut)); !parent)
            return parent;
    }
    return CreateOne(files, path);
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
    folders_[U""] = Folder{root_, *host, false, {}};
    return Status::Ok();
}

Result<Destination::Folder*> Destination::Resolve(const std::vector<std::string>& names) {
    std::u32string key;
    Folder* folder = &folders_.at(key);
    for (const auto& name : names) {
        key += U'\\';
        key += text::FoldedName(name);
        auto found = folders_.find(key);
        if (found == folders_.end()) {
            const std::string path = folder->windowsPath + "\\" + name;
            if (!files_.DirectoryExists(path)) {
                if (Status created = CreateOne(files_, path); !created)
                    return created;
            }
            const auto host = files_.NativePath(path);
            if (!host)
                return Status::Error(ErrorKind::NotFound, path);
            found = folders_.emplace(key, Folder{path, *host, false, {}}).first;
        }
        folder = &found->second;
    }
    return folder;
}

Destination::Folder& Destination::Listed(Folder& folder) {
    if (!folder.listed) {
        for (const auto& name : files_.List(folder.windowsPath))
            folder.files.emplace(text::FoldedName(name), name);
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
    const auto known = Listed(**folder).files.emplace(text::FoldedName(fileName), fileName).first;
    return Place{(*folder)->hostPath, known->second};
}

} // namespace olv::transfer
