// A new image library of one entry, written into a device the caller opened: the
// one place besides the change path that writes the image library format.

#include "DzDeviceReading.h"
#include "DzLibraries.h"
#include "DzLibraryChange.h"
#include "ImageLibrary.h"
#include "libraries/ImageLibFormat_p.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cerrno>

namespace dz {
namespace {

// systemError stays 0 where no system call is to blame.
ChangeStatus failedAt(ChangeStatus::Step step, const QString& reason, int systemError = 0)
{
    ChangeStatus status;
    status.code = ChangeCode::Failed;
    status.step = step;
    status.reason = reason;
    status.systemError = systemError;
    return status;
}

QString cannotWrite(const QIODevice& device)
{
    return QCoreApplication::translate("dozuvoze", "cannot write: %1").arg(device.errorString());
}

} // namespace

// Writes the head, copies the source behind it and, for a stream, goes back to fill in the size. A
// failure returns at once and leaves what was already written in the library, so discarding it is
// up to the caller, who also keeps both devices open or closes them.
ChangeStatus writeOneEntryImageLibrary(QIODevice* library, const QString& entryName, QIODevice* source,
                                       unsigned short entryType)
{
    if (!library || !source || !library->isWritable() || !source->isReadable())
        return failedAt(ChangeStatus::Step::Arguments,
                        QCoreApplication::translate("dozuvoze", "the device is not open for writing"));
    // Counted from the source's current position: a 1000-byte file already read up to 200 gives
    // 800. For a stream, -1 stands for a length not yet known.
    const qint64 size = source->isSequential() ? -1 : source->size() - source->pos();
    // A stream's length is known only at its end: its entry is patched then, which
    // a library device that cannot seek back does not allow.
    if (size < 0 && library->isSequential())
        return failedAt(ChangeStatus::Step::OpenSource,
                        QCoreApplication::translate(
                            "dozuvoze", "not a regular file; a library written into a device is made from files only"));
    // A stream's entry carries size 0 until the patch below.
    const QByteArray head = newImageLibraryHead(entryName, entryType, uint32_t(size < 0 ? 0 : size));
    if (library->write(head) != head.size())
        return failedAt(ChangeStatus::Step::WriteNewLibrary, cannotWrite(*library), errno);

    DeviceReading reading;
    reading.limit = imagelib::maxEntrySize(entryType);
    reading.expected = size;
    const DeviceReadStatus copied = copyDevice(source, library, reading);
    if (!copied.ok()) {
        // The copy can fail on either side, so its code decides which step is reported; whatever
        // is neither a write failure nor a passed limit counts against the source.
        const bool intoLibrary = copied.code == DeviceReadCode::WriteFailed;
        return failedAt(intoLibrary ? ChangeStatus::Step::WriteNewLibrary
                                    : copied.code == DeviceReadCode::LimitPassed ? ChangeStatus::Step::TooLarge
                                                                                 : ChangeStatus::Step::ReadSource,
                        copied.reason, copied.systemError);
    }
    if (size < 0) {
        // An absolute position, so the library has to begin at position 0 of the device for the
        // patch to land in its entry.
        constexpr qint64 kSizeField = kImageLibHeaderSize + imagelib::kEntrySizeOffset;
        // Lowest byte first whatever the host's byte order: 0x00012345 is written as 45 23 01 00.
        char sizeBytes[4];
        for (int i = 0; i < 4; ++i)
            sizeBytes[i] = char((quint64(copied.bytesKept) >> (8 * i)) & 0xFF);
        // Restored after the patch, so the device ends up behind the data, just as with a regular
        // file.
        const qint64 end = library->pos();
        if (!library->seek(kSizeField) || library->write(sizeBytes, 4) != 4 || !library->seek(end))
            return failedAt(ChangeStatus::Step::WriteNewLibrary, cannotWrite(*library), errno);
    }
    return ChangeStatus();
}

} // namespace dz
