#pragma once
// Windows shell-link files (.LNK) in their documented binary form, built byte by byte so
// that the same file comes out on every host.
//
// A target that is a local path ("C:\...") is recorded in the LinkInfo structure (volume
// and local base path, in the ANSI code page and in Unicode); the shell resolves the link
// through it, so no item-identifier list is written. Any other target, such as a web
// address, has no local base path: it is recorded as the link's target string in the
// environment-variable block, from which the shell takes the path of a link that has no
// LinkInfo and opens it as it would open that text typed into the Run box.
#include "platform/status.h"

#include <string>

namespace olv::tools {

struct ShellLink {
    std::string target; // UTF-8, as every text below
    std::string arguments;
    std::string workingFolder;
    std::string description;
    std::string relativePath; // from the link's folder to the target; empty: none
    std::string iconLocation;
    int iconIndex = 0;
};

// The bytes of the link file, or an error when a text does not fit the format.
Status BuildShellLink(const ShellLink& link, std::string& bytes);

// The path of `target` as seen from the folder `linkFolder` ("..\exe\olvaxen.exe"), as the
// shell records it; empty when they are not both local paths on the same drive.
std::string RelativeLinkPath(const std::string& linkFolder, const std::string& target);

} // namespace olv::tools
