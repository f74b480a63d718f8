#pragma once
// A small zip writer for the files the program gathers itself (the diagnostic bundle): entries
// stored as they are, names flagged as UTF-8, the whole archive built in memory.
#include "platform/clock.h"

#include <cstdint>
#include <string>

namespace olv::checks {

class ZipWriter {
public:
    // Every entry is dated `when`.
    explicit ZipWriter(const platform::LocalTime& when);
    // `name` uses forward slashes; `data` is stored uncompressed.
    void Add(const std::string& name, const std::string& data);
    // The archive's bytes: the entries, then the directory and its end record.
    std::string Finish();

private:
    std::string data_;
    std::string directory_;
    std::uint16_t count_ = 0;
    std::uint16_t dosTime_;
    std::uint16_t dosDate_;
};

} // namespace olv::checks
