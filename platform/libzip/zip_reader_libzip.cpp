#include "platform/libzip/zip_libzip.h"
#include "platform/zip_reader.h"

namespace olv::platform {

std::unique_ptr<Zip> MakeZipReader() {
    return std::make_unique<libzip::LibzipZip>();
}

} // namespace olv::platform
