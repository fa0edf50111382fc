#ifndef DOZUVOZE_HOST_STORAGESYNC_P_H
#define DOZUVOZE_HOST_STORAGESYNC_P_H

// Bringing a written file to the storage itself before it replaces a library.
//
// QSaveFile::commit() syncs with fdatasync (or fsync) before its rename. That
// reaches the disk on Linux; on Apple systems fsync leaves the data in the
// drive's own cache, and only fcntl(F_FULLFSYNC) flushes it. The library writers
// call this before commit(), so that a library cannot come back from a power
// loss as a renamed file that never reached the disk.

#if defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace dz {
namespace internal {

// True when the file's data reached the storage (or, off Apple systems, where
// the commit's own sync does it, at once).
inline bool syncForCommit(int descriptor)
{
#if defined(__APPLE__)
    // File systems without F_FULLFSYNC (network ones, FAT) take fsync instead.
    return ::fcntl(descriptor, F_FULLFSYNC) == 0 || ::fsync(descriptor) == 0;
#else
    (void)descriptor;
    return true;
#endif
}

} // namespace internal
} // namespace dz

#endif
