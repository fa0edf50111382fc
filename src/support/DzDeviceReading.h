#ifndef DOZUVOZE_DZDEVICEREADING_H
#define DOZUVOZE_DZDEVICEREADING_H

// Internal helper (dozuvoze-support, linked into the library, the tool and the
// image plugin; not exported): reading a device to its end, or to a limit, in bounded chunks.
//
// A pipe, a FIFO, a socket or standard input cannot say how much it still holds,
// and a regular file may shrink or grow while it is read. These two functions take
// what a device delivers from its position, one chunk (1 MiB) at a time, and tell
// how that ended: everything was read, the device held more than the limit, a read
// or a write failed (with the system's errno), or the device ended before the
// bytes it was expected to hold. The library's readers, the tool and the image
// plugin all read streams through them.
//
// Memory grows only with what arrives, whatever a corrupt length field promised:
// readDevice holds at most one chunk more than it has read (a random-access file
// that holds the expected bytes gets them in one allocation), copyDevice one chunk.
// A read interrupted by a signal (EINTR) is repeated; short reads are taken as they
// come.

#include "DzLimits.h"
#include "DzStatus.h"

#include <QByteArray>
#include <QtGlobal>

#include <limits>

class QFile;
class QIODevice;
class QString;

namespace dz {

enum class DeviceReadCode {
    AllRead,     // the device ended, or gave the expected bytes, within the limit
    LimitPassed, // the device holds more than the limit (or the expected bytes are more)
    ReadFailed,  // a read failed; systemError is its errno
    WriteFailed, // a write to the copy's target failed; systemError is its errno (0 when unknown)
    EndedEarly,  // the device ended before the expected bytes had arrived
};

struct DeviceReading
{
    // More bytes than this are refused: reading stops at the first read that
    // passes it (it asks for one byte more than fits, so a device that holds
    // exactly the limit is read whole).
    qint64 limit = std::numeric_limits<qint64>::max();
    // The bytes the device should hold from its position, when known (a regular
    // file's size), or -1. No more than these are read; fewer is EndedEarly; more
    // than the limit is LimitPassed before anything is read.
    qint64 expected = -1;
    // How long an empty read of a sequential device waits for more
    // (QIODevice::waitForReadyRead): 0 never waits, the empty read is its end.
    // A format probe must not wait.
    int waitMilliseconds = 0;
    // Reads on to the end past the limit, keeping (or writing) only the first
    // limit bytes and counting the rest; the code is still LimitPassed.
    bool readPastLimit = false;
};

struct DeviceReadStatus : Status<DeviceReadCode>
{
    // The bytes read from the device (those past the limit included), whatever
    // the code.
    qint64 bytesRead = 0;
    // The bytes appended or written. With LimitPassed: at most limit bytes, the
    // first limit bytes exactly with readPastLimit; without it, none of the read
    // that passed the limit.
    qint64 bytesKept = 0;
};

// Appends what source delivers from its position to *into. The reasons are the
// tool's: "too large: more than %1 bytes", "cannot read: <system text>", "changed
// while it was being read: it ended early". A QByteArray holds less than 2 GiB: a
// device that brings more passes the limit there.
DeviceReadStatus readDevice(QIODevice* source, const DeviceReading& reading, QByteArray* into);

// Writes what source delivers from its position to target, one chunk at a time;
// a write that takes less than the whole chunk is WriteFailed ("cannot write:
// <target's error string>"). The other reasons as for readDevice.
DeviceReadStatus copyDevice(QIODevice* source, QIODevice* target, const DeviceReading& reading);

// Why the file at path does not open for reading: "no such file" (it, or a folder
// on its way, is absent), "is a directory", "cannot open: <the system's text>"
// (also for a folder on its way that may not be entered); empty when it opens.
// *systemError, when given, gets the errno behind the reason (0 for none).
QString openProblem(const QString& path, int* systemError = nullptr);
// Opens an input once, for reading: "-" is standard input, anything else the file
// named (a FIFO waits here for its writer). Empty when open, else the reason.
QString openInput(const QString& path, QFile* file);
// The size of an open regular file, or -1 for a stream (a pipe, a FIFO, a
// terminal, a device such as /dev/zero), whose length is known only at its end.
qint64 regularFileSize(const QFile& file);

} // namespace dz

#endif
