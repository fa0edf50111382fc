#ifndef DOZUVOZE_TOOL_TOOLOUTPUTTARGET_H
#define DOZUVOZE_TOOL_TOOLOUTPUTTARGET_H

// Where a command writes (DzOutputTarget.h), and what it writes there.

#include "DzOutputTarget.h"
#include "DzPictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;
class QImage;

namespace dz {
class LibraryLock;
}

namespace dztool {

// A QFile whose failed writes give the system's error text (DzFileReplacement.h).
using SystemErrorFile = dz::SystemErrorFile;
using dz::backupPathFor;
using dz::isSameFile;

using dz::FileIdentity;
using dz::identityOf;
using dz::identityOfPath;
using dz::OutputTarget;
using dz::foreignLinkProblem;
using dz::notWritableReason;
using dz::replaceProblem;
using dz::lockForChange;
using dz::busyReason;

// A picture or bytes written to an output target; error receives the reason,
// for a failed write the system's ("cannot write: No space left on device").
// A PNG goes with a palette where it can, at zlib level pngLevel (DzPictureFile.h).
bool saveImage(const QImage& image, OutputTarget* target, const QByteArray& format, QString* error,
               int pngLevel = dz::kDefaultPngLevel);
bool saveBytes(const QByteArray& bytes, OutputTarget* target, QString* error);
// Copies length bytes from offset of source into target in bounded chunks;
// targetFailed tells whether the failure was the target's (a write) or the source's.
bool copyRange(QIODevice* source, qint64 offset, qint64 length, QIODevice* target, QString* error,
               bool* targetFailed = nullptr);

// Copies an input to its end (size bytes of a regular file, or a stream until it
// ends), in bounded chunks; more than limit bytes are refused ("too large").
// *copied tells how many bytes went; targetFailed as for copyRange.
bool copyStream(QIODevice* source, qint64 size, qint64 limit, QIODevice* target, qint64* copied, QString* error,
                bool* targetFailed);

} // namespace dztool

#endif
