#include "platform/libzip/zip_libzip.h"
#include "tests/support/zip_contract.h"

namespace olv::test {
namespace {

INSTANTIATE_TEST_SUITE_P(Libzip, ZipReaderTest,
                         ::testing::Values(ZipReaderMaker{
                             "libzip", [] { return std::make_unique<platform::libzip::LibzipZip>(); }}),
                         ReaderName);

} // namespace
} // namespace olv::test
