#ifndef DOZUVOZE_READREASONS_P_H
#define DOZUVOZE_READREASONS_P_H

// The pieces of the reading reasons (DzReading.h) that the lookups put together
// where they find a fault.

#include "DzReading.h"
#include "ImageLibrary.h"

#include <QString>

class QFile;

namespace dz {
namespace reasons {

// What stopped a lookup, for the reading functions that say why; the host's
// functions, which answer only 0 or 1, pass none. The first fault found is the
// one told: what fails after it only follows from it.
struct Why
{
    ReadStatus status;
    EntryTypes types = EntryTypes::Any;
    bool slideLibrary = false;

    void fail(ReadCode code, const QString& reason, int systemError = 0)
    {
        if (status.code != ReadCode::None)
            return;
        status.code = code;
        status.reason = reason;
        status.systemError = systemError;
    }
};

// Why the image library readers' header test (version 1, count > 0) refused the
// header at the start of file; headerRead tells whether its 16 bytes were read.
void imageHeaderRefused(Why* why, QFile* file, const ImageLibHeader& header, bool headerRead);
// Why the walk over an image library directory of count entries did not end.
void imageDirectoryCut(Why* why, QFile* file, int32_t count);
// "the entry NAME is damaged: ..." or, in a slide library, "the slide NAME is damaged: ...".
void entryDamaged(Why* why, const QString& damage);
// Why an image library reader refused path: no name, the file did not open, or
// it is not an image library (kind by KTLB_GetLibraryTypeHandle).
void imageLibraryRefused(Why* why, const QFile& file, const QString& path, const QString& name, unsigned short kind);
// "no entry named NAME".
void noEntryNamed(Why* why, const QString& name);
// "cannot read: ..." with the file's error.
void readFailed(Why* why, QFile* file);

// Why the file at path does not open: "no such file", "is a directory",
// "cannot open: ..." (systemError set where the system said why).
QString openReason(const QString& path, int* systemError);
// Why an open failed with errno error (0: none known), or what the file's own
// error string says ("cannot open it" without one).
QString openErrorReason(int error, const QString& fileError);
// Why the bytes that the library reads at the offsets a directory gives cannot
// be: they start or end past the end of the file, or are too short for a slide;
// empty when none of these.
QString placementReason(qint64 start, qint64 length, qint64 fileSize);
// "the entry NAME is a bitmap, not a slide" and the like, for an entry of the
// given type where one of the wanted type (a slide or a bitmap) was asked for.
QString wrongTypeReason(const QString& name, unsigned type, unsigned wanted);
// Why the first bytes of a file are neither kind of library ("only N bytes long").
QString notALibraryReason(qint64 fileSize, bool tooShort);
// A bitmap entry larger than one block of memory can hold.
QString bitmapTooLargeReason(qint64 size);

} // namespace reasons
} // namespace dz

#endif
