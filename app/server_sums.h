#pragma once
// The SHA-256 sums the maker's server publishes for the files of its folders, learnt once per
// folder and run and kept with the run.
#include <map>
#include <string>
#include <vector>

namespace olv::app {

struct FolderSums {
    // The folder holds a sums file; without one its files are used unchecked (or refused).
    bool published = false;
    // File name -> 64 lower-case hexadecimal digits.
    std::map<std::string, std::string> sums;
    // Lines of the sums file that could not be read: a file they name is not used.
    std::vector<std::string> unreadable;
};

// Server folder ("/www/olvaxen/publico/programas") -> what it publishes.
using ServerSums = std::map<std::string, FolderSums>;

} // namespace olv::app
