#pragma once
#include "platform/status.h"

#include <zip.h>

namespace olv::platform::libzip {

// The failure a libzip error stands for, in the program's own words; a failure of the system
// underneath (a file that cannot be read) says which.
Status ZipErrorStatus(const zip_error_t& error);

} // namespace olv::platform::libzip
