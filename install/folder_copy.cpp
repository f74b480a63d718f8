#include "install/folder_copy.h"

#include <algorithm>
#include <vector>

namespace olv::install {
namespace {

struct Entries {
    std::vector<std::string> files;   // relative paths
    std::vector<std::string> folders; // relative paths, parents first
};

void Collect(platform::Files& files, const std::string& root, const std::string& relative, Entries& entries) {
    auto names = files.List(root + relative);
    std::sort(names.begin(), names.end()); // the same order on every host, for the report
    for (const std::string& name : names) {
        const std::string path = relative + "\\" + name;
        if (files.DirectoryExists(root + path)) {
            entries.folders.push_back(path);
            Collect(files, root, path, entries);
        } else {
            entries.files.push_back(path);
        }
    }
}

Status MakeFolder(platform::Files& files, const std::string& folder) {
    if (files.DirectoryExists(folder))
        return Status::Ok();
    return files.CreateDirectory(folder);
}

} // namespace

FolderCopy CopyFolder(platform::Files& files, const std::string& from, const std::string& to) {
    Entries entries;
    Collect(files, from, "", entries);
    FolderCopy result{Status::Ok(), "", 0, static_cast<int>(entries.files.size())};
    const auto fail = [&result](Status status, const std::string& path) {
        result.status = std::move(status);
        result.failedPath = path;
        return result;
    };
    if (Status made = MakeFolder(files, to); !made)
        return fail(std::move(made), to);
    for (const auto& folder : entries.folders) {
        if (Status made = MakeFolder(files, to + folder); !made)
            return fail(std::move(made), to + folder);
    }
    for (const auto& file : entries.files) {
        if (Status copied = files.Copy(from + file, to + file, false); !copied)
            return fail(std::move(copied), from + file);
        ++result.copied;
    }
    return result;
}

} // namespace olv::install
