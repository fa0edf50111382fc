#include "CDoZuvoze.h"
#include "DzDeviceReading.h"
#include "ImageLibrary.h"
#include "libraries/EntryGuard_p.h"
#include "imagelib/ImageLibChange_p.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>

using namespace dz::imagelib;
using dz::ChangeStatus;

namespace {

// The data area the library holds now, judged from its header before anything is
// changed; 0 when the header does not tell (the rewrite then fails on it anyway).
qint64 currentDataAreaSize(QFile& library)
{
    char bytes[kImageLibHeaderSize];
    if (library.read(bytes, kImageLibHeaderSize) != kImageLibHeaderSize)
        return 0;
    ImageLibHeader header;
    decodeHeader(bytes, &header);
    if (header.count <= 0)
        return 0;
    return std::max<qint64>(0, library.size() - directoryEnd(header.count));
}

bool fitsDataArea(qint64 dataAreaSize, qint64 sourceSize)
{
    return sourceSize >= 0 && dataAreaSize >= 0 && sourceSize <= kMaxDataAreaSize - dataAreaSize;
}

bool sameFile(QIODevice* a, const QFile& b)
{
    const auto* file = qobject_cast<QFileDevice*>(a);
    return file && dz::isSameOpenFile(file->handle(), b.handle());
}

// The bytes a source still holds from its position, or -1 for a stream (a pipe,
// a FIFO, a terminal) whose length is known only at its end.
qint64 sourceBytesLeft(QIODevice* source)
{
    if (source->isSequential())
        return -1;
    const auto* file = qobject_cast<QFileDevice*>(source);
    struct stat status;
    // A device such as /dev/zero is not sequential for Qt, yet has no size.
    if (file && file->handle() >= 0 && ::fstat(file->handle(), &status) == 0 && !S_ISREG(status.st_mode))
        return -1;
    return std::max<qint64>(0, source->size() - source->pos());
}

// Copies a stream to its end, at most limit bytes; *copied tells how many.
bool copyStream(QIODevice& from, QIODevice& to, qint64 limit, qint64* copied, ChangeStatus* failure)
{
    dz::DeviceReading reading;
    reading.limit = limit;
    reading.waitMilliseconds = dz::kDeviceWaitMilliseconds;
    const dz::DeviceReadStatus result = dz::copyDevice(&from, &to, reading);
    *copied = result.bytesKept;
    switch (result.code) {
    case dz::DeviceReadCode::AllRead:
        return true;
    case dz::DeviceReadCode::LimitPassed:
        return failAt(failure, Step::TooLarge, 0);
    case dz::DeviceReadCode::WriteFailed:
        return failAt(failure, Step::WriteNewLibrary, result.systemError);
    case dz::DeviceReadCode::ReadFailed:
    case dz::DeviceReadCode::EndedEarly:
        break;
    }
    return failAt(failure, Step::ReadSource, result.systemError);
}

// The new library is empty and open for writing, the backup open at offset 0
// and the source open; writes the old library with the new entry at the end.
// nameTaken tells a refusal because an entry carries the name already.
// An emptied library: the writers' header with count 0 and nothing after it, as
// deleting the last entry leaves it.
bool isEmptiedHeader(const ImageLibHeader& header, qint64 fileSize)
{
    ImageLibHeader counted = header;
    counted.count = 1;
    return header.count == 0 && fileSize == kImageLibHeaderSize && headerPassesWritersTest(counted);
}

// takesEmptied: an emptied library takes the entry as its first; else it is
// refused, as the host's add refuses it.
bool rewriteWithNewEntry(QIODevice& library, QFile& backup, QIODevice& source, qint64 sourceSize,
                         const QByteArray& nameBytes, unsigned short entryType, bool takesEmptied, bool* nameTaken,
                         ChangeStatus* failure)
{
    ImageLibHeader header;
    if (!readChangeableHeader(backup, &header, failure)) {
        if (!takesEmptied || !isEmptiedHeader(header, backup.size()))
            return false;
        *failure = ChangeStatus();
    }
    if (header.count == std::numeric_limits<int32_t>::max())
        return failAt(failure, Step::TooLarge, 0);
    const int32_t oldCount = header.count;
    header.count = oldCount + 1;
    if (!writeHeader(library, header, failure))
        return false;

    for (int32_t i = 0; i < oldCount; ++i) {
        ImageLibEntry entry;
        if (!readEntry(backup, &entry, failure))
            return false;
        if (storedNameIs(entry, nameBytes)) {
            failure->reason = nameTakenReason(readerName(entry), readerName(entry));
            *nameTaken = true;
            return false;
        }
        if (!writeEntry(library, entry, failure))
            return false;
    }

    const qint64 dataAreaSize = backup.size() - backup.pos();
    if (!fitsDataArea(dataAreaSize, std::max<qint64>(0, sourceSize)))
        return failAt(failure, Step::TooLarge, 0);
    const qint64 newEntryAt = library.pos();

    ImageLibEntry newEntry;
    std::memset(&newEntry, 0, sizeof newEntry);
    std::memcpy(newEntry.name, nameBytes.constData(), size_t(nameBytes.size()));
    newEntry.index = header.count;
    newEntry.size = uint32_t(std::max<qint64>(0, sourceSize));
    newEntry.type = entryType;
    if (!writeEntry(library, newEntry, failure))
        return false;

    if (!copyBytes(backup, library, dataAreaSize, failure, Step::ReadLibrary, Step::WriteNewLibrary))
        return false;
    if (sourceSize < 0) {
        // A stream: its length is known at its end and then written into the entry.
        qint64 copied = 0;
        if (!copyStream(source, library, std::min(kMaxDataAreaSize - dataAreaSize, maxEntrySize(entryType)), &copied,
                        failure))
            return false;
        char sizeBytes[4];
        for (int i = 0; i < 4; ++i)
            sizeBytes[i] = char((quint64(copied) >> (8 * i)) & 0xFF);
        return (library.seek(newEntryAt + kEntrySizeOffset) || failAt(failure, Step::WriteNewLibrary, errno))
            && writeExactly(library, sizeBytes, 4, failure, Step::WriteNewLibrary)
            && (library.seek(library.size()) || failAt(failure, Step::WriteNewLibrary, errno));
    }
    if (!copyBytes(source, library, sourceSize, failure, Step::ReadSource, Step::WriteNewLibrary))
        return false;
    // A source that grew since it was opened is not stored cut.
    char beyond;
    return source.read(&beyond, 1) <= 0 || failAt(failure, Step::ReadSource, 0);
}

dz::ChangeCode addThroughChange(LibraryChange& change, const QString& entryName, QIODevice* source,
                                  unsigned short entryType, dz::TakenNames takenNames, const QString& libraryPath,
                                  dz::EntryGuard* guard, int waitMilliseconds, bool takesEmptied)
{
    using dz::ChangeCode;
    ChangeStatus* failure = change.failure();
    const ChangeCode opened = change.openLibrary(libraryPath, waitMilliseconds);
    if (opened != ChangeCode::Done)
        return opened;

    // A library cannot hold itself, under any of its names.
    if (sameFile(source, change.library())) {
        failAt(failure, Step::SourceIsLibrary, 0);
        return ChangeCode::Failed;
    }
    // A source that cannot be stored whole is refused before anything is touched;
    // a stream is measured while it is copied.
    const qint64 sourceSize = sourceBytesLeft(source);
    if (!fitsDataArea(currentDataAreaSize(change.library()), std::max<qint64>(0, sourceSize))
        || sourceSize > maxEntrySize(entryType)) {
        failAt(failure, Step::TooLarge, 0);
        return ChangeCode::Failed;
    }
    if (takenNames == dz::TakenNames::IgnoringCase) {
        EntryMatch match;
        if (findEntry(&change.library(), entryName, &match) && match.found) {
            failure->reason = nameTakenReason(readerName(match.entry), entryName);
            return ChangeCode::NameTaken;
        }
    }

    return rewriteThroughBackup(change, waitMilliseconds,
                                [&](QIODevice& library, QFile& backup, ChangeCode* refusal) {
        bool nameTaken = false;
        if (rewriteWithNewEntry(library, backup, *source, sourceSize, nameFieldBytes(entryName), entryType,
                                takesEmptied, &nameTaken, failure))
            return !guard || readLeftEntry(library, -1, &guard->left, failure);
        if (nameTaken)
            *refusal = ChangeCode::NameTaken;
        return false;
    });
}

// Why the arguments are refused; empty when they are usable. A NUL would end the
// stored name early and store another name than asked.
QString argumentsProblem(const QString& libraryPath, const QString& entryName, unsigned short entryType)
{
    return argumentsReason(libraryPath, entryName, entryName.length() <= kMaxEntryNameLength, false, entryType);
}

ChangeStatus addEntry(const QString& libraryPath, const QString& entryName, QIODevice* source,
                      unsigned short entryType, dz::TakenNames takenNames, dz::EntryGuard* guard,
                      int waitMilliseconds, bool takesEmptied = true)
{
    const auto* file = qobject_cast<QFileDevice*>(source);
    const ChangeSubject subject{libraryPath, file ? file->fileName() : QString(), false};
    const QString problem = argumentsProblem(libraryPath, entryName, entryType);
    if (!problem.isEmpty() || !source || !source->isReadable())
        return refuseArguments(problem, subject);
    LibraryChange change;
    const dz::ChangeCode result = addThroughChange(change, entryName, source, entryType, takenNames, libraryPath,
                                                     guard, waitMilliseconds, takesEmptied);
    return finishStatus(result, *change.failure(), subject);
}

ChangeStatus addEntry(const QString& libraryPath, const QString& entryName, const QString& sourcePath,
                      unsigned short entryType, dz::TakenNames takenNames, dz::EntryGuard* guard,
                      int waitMilliseconds, bool takesEmptied = true)
{
    const ChangeSubject subject{libraryPath, sourcePath, false};
    const QString problem = argumentsProblem(libraryPath, entryName, entryType);
    // An empty source names no file (and QFile would warn about it).
    if (!problem.isEmpty() || sourcePath.isEmpty())
        return refuseArguments(problem, subject);
    // Opened once and read once, whatever it is: a file, a pipe, a FIFO.
    QFile source(sourcePath);
    errno = 0;
    if (!source.open(QIODevice::ReadOnly)) {
        const int openError = errno;
        ChangeStatus status;
        failAt(&status, Step::OpenSource, openError);
        return finishStatus(dz::ChangeCode::Failed, status, subject);
    }
    return addEntry(libraryPath, entryName, &source, entryType, takenNames, guard, waitMilliseconds, takesEmptied);
}

} // namespace

dz::ChangeStatus dz::addImageLibEntry(const QString& libraryPath, const QString& entryName, QIODevice* source,
                                      unsigned short entryType, TakenNames takenNames, int waitMilliseconds)
{
    return addEntry(libraryPath, entryName, source, entryType, takenNames, nullptr, waitMilliseconds);
}

dz::ChangeStatus dz::addImageLibEntry(const QString& libraryPath, const QString& entryName,
                                      const QString& sourcePath, unsigned short entryType,
                                      TakenNames takenNames, int waitMilliseconds)
{
    return addEntry(libraryPath, entryName, sourcePath, entryType, takenNames, nullptr, waitMilliseconds);
}

dz::ChangeStatus dz::addImageLibEntry(const QString& libraryPath, const QString& entryName,
                                      const QString& sourcePath, unsigned short entryType, TakenNames takenNames,
                                      EntryGuard& guard, int waitMilliseconds)
{
    guard.found = guard.left = EntryState();
    return guardedStatus(addEntry(libraryPath, entryName, sourcePath, entryType, takenNames, &guard, waitMilliseconds),
                         guard, entryName, entryName);
}

int CDoZuvoze::KTLB_AddImageLib(const QString& libraryPath, const QString& entryName,
                                const QString& sourcePath, unsigned short entryType)
{
    // The host's add refuses an emptied library.
    return addEntry(libraryPath, entryName, sourcePath, entryType, dz::TakenNames::Exact, nullptr,
                    dz::kLibraryLockWaitMilliseconds, false)
               .ok()
        ? 1
        : 0;
}
