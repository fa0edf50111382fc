// The tool's writing of pictures and bytes into output targets (DzOutputTarget.h).

#include "ToolOutputTarget.h"
#include "DzDeviceReading.h"
#include "DzWriteFailureLatch.h"
#include "ToolReporting.h"

#include "ToolText.h"

#include <QImage>

#include <cerrno>

namespace dztool {

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

// The default argument is evaluated at each call, so errnoText() reads errno as it stands at the
// calling line.
QString errnoText(int error = errno)
{
    return systemErrorText(error);
}

using dz::WriteFailureLatch;

} // namespace

bool saveImage(const QImage& image, OutputTarget* target, const QByteArray& format, QString* error, int pngLevel)
{
    QIODevice* device = target->open(error);
    if (!device)
        return false;
    // The latch sits between the picture writer and the device to keep the device's own reason for
    // a failed write, which the writer's error text need not carry.
    WriteFailureLatch latch(device);
    QString writerError;
    const bool written = dz::writePicture(image, &latch, format, pngLevel, &writerError);
    // A latched failure counts even if the writer reports success, and its reason is preferred to
    // the writer's.
    if (latch.failed() || !written) {
        *error = latch.failed() ? dozuvoze::tr("cannot write: %1").arg(latch.failure())
                                            : dozuvoze::tr("cannot write the image: %1").arg(writerError);
        target->cancel();
        return false;
    }
    return target->commit(error);
}

bool saveBytes(const QByteArray& bytes, OutputTarget* target, QString* error)
{
    QIODevice* device = target->open(error);
    if (!device)
        return false;
    // A short write counts as a failure too, and the target is cancelled instead of committed.
    if (device->write(bytes) != bytes.size()) {
        *error = dozuvoze::tr("cannot write: %1").arg(device->errorString());
        target->cancel();
        return false;
    }
    return target->commit(error);
}

bool copyRange(QIODevice* source, qint64 offset, qint64 length, QIODevice* target, QString* error,
               bool* targetFailed)
{
    bool failedWriting = false;
    // Without a caller's flag a local one stands in, so the code below can set it unconditionally.
    if (!targetFailed)
        targetFailed = &failedWriting;
    *targetFailed = false;
    // The length is compared with what is left after offset, because offset + length could
    // overflow. With 100 bytes, offset 90 and length 20, 20 is more than the 10 left and is
    // refused.
    if (offset < 0 || length < 0 || offset > source->size() || length > source->size() - offset) {
        *error = dozuvoze::tr("the data run past the end of the file");
        return false;
    }
    if (!source->seek(offset)) {
        *error = dozuvoze::tr("cannot seek: %1").arg(source->errorString());
        return false;
    }
    qint64 remaining = length;
    while (remaining > 0) {
        // Cleared so that, after an empty read, a nonzero errno means a system error and zero
        // means the data ended early.
        errno = 0;
        // At most 1 MiB is held at a time: 2.5 MiB goes as two full chunks and one of half a MiB.
        const QByteArray chunk = source->read(qMin(remaining, kCopyChunk));
        if (chunk.isEmpty()) {
            *error = errno != 0 ? dozuvoze::tr("cannot read: %1").arg(errnoText())
                                : dozuvoze::tr("the data run past the end of the file");
            return false;
        }
        if (target->write(chunk) != chunk.size()) {
            *error = dozuvoze::tr("cannot write: %1").arg(target->errorString());
            *targetFailed = true;
            return false;
        }
        remaining -= chunk.size();
    }
    return true;
}

// readablePath() passes -1 as size for a stream whose length is unknown. *copied and *targetFailed
// are set on success and failure alike, *error only on failure.
bool copyStream(QIODevice* source, qint64 size, qint64 limit, QIODevice* target, qint64* copied, QString* error,
                bool* targetFailed)
{
    dz::DeviceReading reading;
    reading.limit = limit;
    reading.expected = size;
    const dz::DeviceReadStatus result = dz::copyDevice(source, target, reading);
    *copied = result.bytesKept;
    *targetFailed = result.code == dz::DeviceReadCode::WriteFailed;
    if (!result.ok())
        *error = result.reason;
    return result.ok();
}

} // namespace dztool
