#pragma once
// The zip reader this build was made with: the one over libzip where the system has
// libzip, else the one over zlib. The build compiles exactly one definition.
#include "platform/zip.h"

#include <memory>

namespace olv::platform {

std::unique_ptr<Zip> MakeZipReader();

} // namespace olv::platform
