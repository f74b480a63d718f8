#pragma once
#include "platform/zip.h"

namespace olv::platform::libzip {

class LibzipZip : public Zip {
public:
    Result<std::unique_ptr<ZipArchive>> Open(const std::string& hostPath) override;
};

} // namespace olv::platform::libzip
