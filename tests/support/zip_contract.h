#pragma once
// What every zip reader does alike, run against each reader: the cases are in
// platform/zip_test.cpp; each reader's own test instantiates them with a maker of the reader.
#include "platform/zip.h"
#include "tests/support/test_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace olv::test {

struct ZipReaderMaker {
    std::string name;
    std::function<std::unique_ptr<platform::Zip>()> make;
};

inline void PrintTo(const ZipReaderMaker& maker, std::ostream* out) {
    *out << maker.name;
}

inline std::string ReaderName(const ::testing::TestParamInfo<ZipReaderMaker>& info) {
    return info.param.name;
}

std::string ReadLocal(const std::filesystem::path& path);

// The little-endian number of `width` bytes at `at`.
std::uint64_t NumberAt(const std::string& bytes, std::size_t at, int width);
// Overwrites the little-endian number of `width` bytes at `at`.
void PatchNumber(std::string& bytes, std::size_t at, std::uint64_t value, int width);

class ZipReaderTest : public ::testing::TestWithParam<ZipReaderMaker> {
protected:
    ZipReaderTest();
    ~ZipReaderTest() override;

    // Opens an archive of these bytes; the test fails when it does not open.
    std::unique_ptr<platform::ZipArchive> Open(const std::vector<TestEntry>& entries, const ArchiveLayout& layout = {});
    std::unique_ptr<platform::ZipArchive> OpenBytes(const std::string& bytes);
    Result<std::unique_ptr<platform::ZipArchive>> TryOpen(const std::string& bytes);
    // Extracts entry `index` into the output folder under `name`.
    Status Extract(platform::ZipArchive& archive, std::size_t index, const std::string& name);
    std::vector<std::string> OutNames() const;

    std::unique_ptr<platform::Zip> zip;
    std::filesystem::path folder;
    std::filesystem::path out;
};

} // namespace olv::test
