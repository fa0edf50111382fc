#ifndef DOZUVOZE_HOST_SAMEFILE_P_H
#define DOZUVOZE_HOST_SAMEFILE_P_H

// The one test of file identity the library's writers share: device and inode.

#include <sys/stat.h>

namespace dz {
namespace internal {

inline bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace internal
} // namespace dz

#endif
