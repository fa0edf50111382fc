#ifndef DOZUVOZE_READREASONS_P_H
#define DOZUVOZE_READREASONS_P_H

// The pieces of the reading reasons (DzReading.h) that the lookups put together
// where they find a fault.

#include "DzReading.h"

#include <QString>

class QFile;

namespace dz {
namespace reasons {

// Why the file at path does not open: "no such file", "is a directory",
// "cannot open: ..." (systemError set where the system said why).
QString openReason(const QString& path, int* systemError);
// Why the bytes that the library reads at the offsets a directory gives cannot
// be: they start or end past the end of the file, or are too short for a slide;
// empty when none of these.
QString placementReason(qint64 start, qint64 length, qint64 fileSize);
// "the entry NAME is a bitmap, not a slide" and the like.
QString notASlideEntryReason(const QString& name, unsigned type);
// Why the first bytes of a file are neither kind of library ("only N bytes long").
QString notALibraryReason(qint64 fileSize, bool tooShort);

} // namespace reasons
} // namespace dz

#endif
