#pragma once
#include "platform/zip.h"

namespace olv::platform::libzip {

class LibzipZip : public Zip {
public:
    Status Open(const std::string& hostPath, std::unique_ptr<ZipArchive>& archive) override;
};

} // namespace olv::platform::libzip
