#pragma once
// A fresh folder under the system's temporary folder, removed with all it holds at the end;
// paths are the program's UTF-8 text.
#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder as a Windows path, without a final backslash.
    const std::string& Path() const { return path_; }
    // A path inside it: Path() + "\" + relative.
    std::string operator/(const std::string& relative) const { return path_ + "\\" + relative; }

private:
    std::string path_;
};

// A name no other test process uses at the same time ("olv12345_3").
std::string UniqueName(const std::string& prefix);

// The bytes of a file of a Windows path; empty when it cannot be read.
std::string Slurp(const std::string& path);
void Spill(const std::string& path, const std::string& bytes);
// The names in a folder, sorted.
std::vector<std::string> EntryNames(const std::string& folder);

} // namespace olv::test
