#pragma once
// A file written under a temporary name beside its target, which it replaces in one step
// once complete; until then an older file of that name stays as it was. Used by the
// backends that write downloads and extracted entries.
#include "platform/status.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace olv::platform {

struct FileStamp {
    bool executable = false;
    std::optional<std::int64_t> modified; // seconds since 1970-01-01 UTC
};

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { Discard(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file in the folder of host path `target`.
    Status Create(const std::string& target);
    Status Write(const char* data, std::size_t size);
    // Closes the temporary file and moves it over the target.
    Status Commit(const FileStamp& stamp = {});
    // Removes the temporary file; the target is left alone.
    void Discard();

private:
    std::intptr_t handle_ = -1;
    std::string target_;
    std::string temporary_;
};

} // namespace olv::platform
