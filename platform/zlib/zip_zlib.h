#pragma once
// The zip reader over zlib's inflate, for builds without libzip: stored and deflated entries.
#include "platform/zip.h"

namespace olv::platform::zlib {

class ZlibZip : public Zip {
public:
    Status Open(const std::string& hostPath, std::unique_ptr<ZipArchive>& archive) override;
};

} // namespace olv::platform::zlib
