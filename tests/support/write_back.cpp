/*
 * Asks the file system for the file's extent map through the FIEMAP ioctl, with room for up to 64
 * extents. It answers true when any extent is flagged as delayed allocation or as having an
 * unknown location.
 */
#include "tests/support/write_back.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace olv::test {

std::optional<bool> WaitsForTheDisk(const std::filesystem::path& file) {
    constexpr unsigned kExtents = 64;
    // The buffer holds the fiemap header followed by room for kExtents extent records, zeroed so
    // that every request field starts at 0.
    alignas(fiemap) char buffer[sizeof(fiemap) + kExtents * sizeof(fiemap_extent)] = {};
    auto* map = reinterpret_cast<fiemap*>(buffer);
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_extent_count = kExtents; // no FIEMAP_FLAG_SYNC: that would write the data
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const bool told = ::ioctl(fd, FS_IOC_FIEMAP, map) == 0;
    ::close(fd);
    if (!told)
        return std::nullopt;
    // Only the first kExtents extents are examined; a file with more mapped extents is judged by
    // those alone.
    for (unsigned i = 0; i < map->fm_mapped_extents && i < kExtents; ++i) {
        if (map->fm_extents[i].fe_flags & (FIEMAP_EXTENT_DELALLOC | FIEMAP_EXTENT_UNKNOWN))
            return true;
    }
    return false;
}

} // namespace olv::test
