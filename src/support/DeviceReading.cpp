#include "DzDeviceReading.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {

namespace {

constexpr qint64 kChunk = qint64(1) << 20;
// What one QByteArray may hold, its header and terminator left room.
constexpr qint64 kMaxHeld = qint64(std::numeric_limits<int>::max()) - 64;
// A reading buffer is grown by a chunk only when less than this is left free in it,
// so that a device that trickles is not given a new allocation per read.
constexpr qint64 kLeastFreeSpace = qint64(64) << 10;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where the bytes go: room for one read, then the part of it that is kept.
class Destination
{
public:
    virtual ~Destination() = default;
    // How many more bytes it can take at all.
    virtual qint64 capacityLeft() const = 0;
    // Room for a read of at most *size bytes; may lower *size.
    virtual char* room(qint64* size) = 0;
    // Keeps the first size bytes of that room; false when a write fails.
    virtual bool keep(qint64 size) = 0;
    // The device is known to hold size bytes for it.
    virtual void expect(qint64) {}
    // The result of a failed keep, from what was read so far.
    virtual DeviceReadStatus writeFailure(DeviceReadStatus result) const { return result; }
};

class AppendTo final : public Destination
{
public:
    explicit AppendTo(QByteArray* into) : m_into(into), m_start(into->size()) {}

    qint64 capacityLeft() const override { return std::max<qint64>(0, kMaxHeld - m_start); }

    char* room(qint64* size) override
    {
        m_before = m_into->size();
        const qint64 free = qint64(m_into->capacity()) - m_before;
        if (free >= std::min(*size, kLeastFreeSpace))
            *size = std::min(*size, free);
        else
            m_into->reserve(int(m_before + *size)); // exactly: no more than this read can bring
        m_into->resize(int(m_before + *size));
        return m_into->data() + m_before;
    }

    bool keep(qint64 size) override
    {
        m_into->resize(int(m_before + size));
        return true;
    }

    void expect(qint64 size) override { m_into->reserve(int(std::min(m_start + size, kMaxHeld))); }

private:
    QByteArray* m_into;
    qint64 m_start;
    qint64 m_before = 0;
};

class WriteTo final : public Destination
{
public:
    explicit WriteTo(QIODevice* target) : m_target(target) {}

    qint64 capacityLeft() const override { return std::numeric_limits<qint64>::max(); }

    char* room(qint64* size) override
    {
        if (m_chunk.size() < *size)
            m_chunk.resize(int(*size));
        return m_chunk.data();
    }

    bool keep(qint64 size) override
    {
        if (size == 0)
            return true;
        errno = 0;
        if (m_target && m_target->write(m_chunk.constData(), size) == size)
            return true;
        m_error = errno;
        return false;
    }

    DeviceReadStatus writeFailure(DeviceReadStatus result) const override
    {
        result.code = DeviceReadCode::WriteFailed;
        result.systemError = m_error;
        result.reason = QCoreApplication::translate("dozuvoze", "cannot write: %1")
                            .arg(m_target ? m_target->errorString() : systemText(EBADF));
        return result;
    }

private:
    QIODevice* m_target;
    QByteArray m_chunk;
    int m_error = 0;
};

DeviceReadStatus ended(DeviceReadStatus result, DeviceReadCode code, const QString& reason, int systemError = 0)
{
    result.code = code;
    result.reason = reason;
    result.systemError = systemError;
    return result;
}

QString tooLarge(qint64 limit)
{
    return QCoreApplication::translate("dozuvoze", "too large: more than %1 bytes").arg(limit);
}

QString cannotRead(int error)
{
    return QCoreApplication::translate("dozuvoze", "cannot read: %1").arg(systemText(error));
}

DeviceReadStatus transfer(QIODevice* source, const DeviceReading& reading, Destination& to)
{
    DeviceReadStatus result;
    if (!source || !source->isReadable())
        return ended(result, DeviceReadCode::ReadFailed, cannotRead(EBADF), EBADF);
    const qint64 limit = std::max<qint64>(0, std::min(reading.limit, to.capacityLeft()));
    if (reading.expected > limit && !reading.readPastLimit)
        return ended(result, DeviceReadCode::LimitPassed, tooLarge(limit));
    // A file that holds the expected bytes gets them in one allocation.
    if (reading.expected > 0 && !source->isSequential() && reading.expected <= source->size() - source->pos())
        to.expect(std::min(reading.expected, limit));
    QByteArray pastLimit; // the bytes beyond the limit are read here and dropped
    bool passed = false;
    for (;;) {
        qint64 want = kChunk;
        if (reading.expected >= 0)
            want = std::min(want, reading.expected - result.bytesRead);
        if (want <= 0)
            break;
        // One byte more than fits tells a device that holds too much.
        if (!passed && limit - result.bytesKept < want)
            want = limit - result.bytesKept + 1;
        char* space = nullptr;
        if (passed) {
            if (pastLimit.size() < want)
                pastLimit.resize(int(want));
            space = pastLimit.data();
        } else {
            space = to.room(&want);
        }
        errno = 0;
        qint64 got = source->read(space, want);
        const int error = errno;
        if (got <= 0 && !passed)
            to.keep(0);
        if (got < 0) {
            if (error == EINTR)
                continue;
            if (error != 0)
                return ended(result, DeviceReadCode::ReadFailed, cannotRead(error), error);
            // A device that refuses more without a system error (a closed socket) has ended.
            got = 0;
        }
        if (got == 0) {
            if (source->isSequential() && reading.waitMilliseconds != 0
                && source->waitForReadyRead(reading.waitMilliseconds))
                continue;
            break;
        }
        result.bytesRead += got;
        if (passed)
            continue;
        const qint64 fits = limit - result.bytesKept;
        const qint64 kept = got <= fits ? got : (reading.readPastLimit ? fits : 0);
        if (!to.keep(kept))
            return to.writeFailure(result);
        result.bytesKept += kept;
        if (got > fits) {
            passed = true;
            if (!reading.readPastLimit)
                break;
        }
    }
    if (passed)
        return ended(result, DeviceReadCode::LimitPassed, tooLarge(limit));
    if (reading.expected >= 0 && result.bytesRead < reading.expected)
        return ended(result, DeviceReadCode::EndedEarly,
                     QCoreApplication::translate("dozuvoze", "changed while it was being read: it ended early"));
    return result;
}

} // namespace

DeviceReadStatus readDevice(QIODevice* source, const DeviceReading& reading, QByteArray* into)
{
    QByteArray ignored;
    AppendTo to(into ? into : &ignored);
    return transfer(source, reading, to);
}

DeviceReadStatus copyDevice(QIODevice* source, QIODevice* target, const DeviceReading& reading)
{
    WriteTo to(target);
    return transfer(source, reading, to);
}

namespace {

// "no such file" or "is a directory" when stat tells so, or the system's text when
// stat fails otherwise (a folder on the way that may not be entered); empty when
// the path names something that is no directory.
QString missingOrDirectory(const QString& path, int* systemError = nullptr)
{
    struct stat status;
    int error = 0;
    QString reason;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        error = errno;
        reason = error == ENOENT || error == ENOTDIR
            ? QCoreApplication::translate("dozuvoze", "no such file")
            : QCoreApplication::translate("dozuvoze", "cannot open: %1").arg(systemText(error));
    } else if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
        reason = QCoreApplication::translate("dozuvoze", "is a directory");
    }
    if (systemError)
        *systemError = error;
    return reason;
}

} // namespace

QString openProblem(const QString& path, int* systemError)
{
    if (systemError)
        *systemError = 0;
    if (path.isEmpty())
        return QCoreApplication::translate("dozuvoze", "no file name given");
    const QString missing = missingOrDirectory(path, systemError);
    if (!missing.isEmpty())
        return missing;
    QFile file(path);
    errno = 0;
    if (file.open(QIODevice::ReadOnly))
        return QString();
    if (systemError)
        *systemError = errno;
    return QCoreApplication::translate("dozuvoze", "cannot open: %1").arg(errno != 0 ? systemText(errno) : file.errorString());
}

QString openInput(const QString& path, QFile* file)
{
    if (path == QLatin1String("-")) {
        if (!file->open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return QCoreApplication::translate("dozuvoze", "cannot read standard input: %1").arg(file->errorString());
        return QString();
    }
    if (path.isEmpty())
        return QCoreApplication::translate("dozuvoze", "no file name given");
    const QString missing = missingOrDirectory(path);
    if (!missing.isEmpty())
        return missing;
    file->setFileName(path);
    errno = 0;
    if (!file->open(QIODevice::ReadOnly))
        return QCoreApplication::translate("dozuvoze", "cannot open: %1").arg(errno != 0 ? systemText(errno) : file->errorString());
    return QString();
}

qint64 regularFileSize(const QFile& file)
{
    struct stat status;
    if (file.handle() < 0 || ::fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size;
}

} // namespace dz
