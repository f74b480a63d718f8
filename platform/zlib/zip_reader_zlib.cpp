/*
 * Makes the platform's zip reader the one built on zlib.
 */
#include "platform/zip_reader.h"
#include "platform/zlib/zip_zlib.h"

namespace olv::platform {

std::unique_ptr<Zip> MakeZipReader() {
    return std::make_unique<zlib::ZlibZip>();
}

} // namespace olv::platform
