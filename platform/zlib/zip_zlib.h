#pragma once
// The zip reader over zlib's inflate, for builds without libzip: stored and deflated entries.
#include "platform/zip.h"

namespace olv::platform::zlib {

class ZlibZip : public Zip {
public:
    Result<std::unique_ptr<ZipArchive>> Open(const std::string& hostPath) override;
};

} // namespace olv::platform::zlib
