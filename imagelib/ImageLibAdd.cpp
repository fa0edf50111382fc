#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "imagelib/ImageLibBackup_p.h"
#include "imagelib/ImageLibFormat_p.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>

using namespace dz::imagelib;
using dz::ChangeFailure;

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

bool sameFile(const QFile& a, const QFile& b)
{
    struct stat first;
    struct stat second;
    return ::fstat(a.handle(), &first) == 0 && ::fstat(b.handle(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// The new library is empty and open for writing, the backup open at offset 0
// and the source open; writes the old library with the new entry at the end.
// nameTaken tells a refusal because an entry carries the name already.
bool rewriteWithNewEntry(QIODevice& library, QFile& backup, QFile& source, qint64 sourceSize,
                         const QByteArray& nameBytes, unsigned short entryType, bool* nameTaken,
                         ChangeFailure* failure)
{
    char headerBytes[kImageLibHeaderSize];
    if (!readExactly(backup, headerBytes, kImageLibHeaderSize, failure, Step::ReadLibrary))
        return false;
    ImageLibHeader header;
    decodeHeader(headerBytes, &header);
    if (!headerPassesWritersTest(header))
        return failAt(failure, Step::NotChangeable, 0);
    if (header.count == std::numeric_limits<int32_t>::max())
        return failAt(failure, Step::TooLarge, 0);
    const int32_t oldCount = header.count;
    header.count = oldCount + 1;
    encodeHeader(header, headerBytes);
    if (!writeExactly(library, headerBytes, kImageLibHeaderSize, failure, Step::WriteNewLibrary))
        return false;

    char entryBytes[kImageLibEntrySize];
    for (int32_t i = 0; i < oldCount; ++i) {
        if (!readExactly(backup, entryBytes, kImageLibEntrySize, failure, Step::ReadLibrary))
            return false;
        ImageLibEntry entry;
        decodeEntry(entryBytes, &entry);
        if (storedNameIs(entry, nameBytes)) {
            *nameTaken = true;
            return false;
        }
        if (!writeExactly(library, entryBytes, kImageLibEntrySize, failure, Step::WriteNewLibrary))
            return false;
    }

    const qint64 dataAreaSize = backup.size() - backup.pos();
    if (!fitsDataArea(dataAreaSize, sourceSize))
        return failAt(failure, Step::TooLarge, 0);

    ImageLibEntry newEntry;
    std::memset(&newEntry, 0, sizeof newEntry);
    std::memcpy(newEntry.name, nameBytes.constData(), size_t(nameBytes.size()));
    newEntry.index = header.count;
    newEntry.size = uint32_t(sourceSize);
    newEntry.type = entryType;
    encodeEntry(newEntry, entryBytes);
    if (!writeExactly(library, entryBytes, kImageLibEntrySize, failure, Step::WriteNewLibrary))
        return false;

    if (!copyBytes(backup, library, dataAreaSize, failure, Step::ReadLibrary, Step::WriteNewLibrary)
        || !copyBytes(source, library, sourceSize, failure, Step::ReadSource, Step::WriteNewLibrary))
        return false;
    // A source that grew since it was opened is not stored cut.
    char beyond;
    return source.read(&beyond, 1) == 0 || failAt(failure, Step::ReadSource, 0);
}

dz::ChangeResult addThroughChange(LibraryChange& change, const QString& entryName, const QString& sourcePath,
                                  unsigned short entryType, dz::TakenNames takenNames, const QString& libraryPath,
                                  int waitMilliseconds)
{
    using dz::ChangeResult;
    ChangeFailure* failure = change.failure();
    const ChangeResult opened = change.openLibrary(libraryPath, waitMilliseconds);
    if (opened != ChangeResult::Done)
        return opened;

    // The source is opened and measured before the backup, so a source that cannot
    // be stored whole is refused before anything is touched.
    QFile source(sourcePath);
    errno = 0;
    if (!source.open(QIODevice::ReadOnly)) {
        failAt(failure, Step::OpenSource, errno);
        return ChangeResult::Failed;
    }
    // A library cannot hold itself, under any of its names.
    if (sameFile(source, change.library())) {
        failAt(failure, Step::SourceIsLibrary, 0);
        return ChangeResult::Failed;
    }
    const qint64 sourceSize = source.size();
    if (!fitsDataArea(currentDataAreaSize(change.library()), sourceSize)) {
        failAt(failure, Step::TooLarge, 0);
        return ChangeResult::Failed;
    }
    if (takenNames == dz::TakenNames::IgnoringCase) {
        EntryMatch match;
        if (findEntry(&change.library(), entryName, &match) && match.found)
            return ChangeResult::NameTaken;
    }

    const ChangeResult backedUp = change.makeBackup();
    if (backedUp != ChangeResult::Done)
        return change.abandon(backedUp);
    bool nameTaken = false;
    const bool rewritten = change.openBackup() && change.createReplacement()
        && rewriteWithNewEntry(change.replacement(), change.backup(), source, sourceSize,
                               nameFieldBytes(entryName), entryType, &nameTaken, failure);
    source.close();
    if (!rewritten)
        return change.abandon(nameTaken ? ChangeResult::NameTaken : ChangeResult::Failed);
    return change.finish();
}

} // namespace

dz::ChangeResult dz::addImageLibEntry(const QString& libraryPath, const QString& entryName,
                                      const QString& sourcePath, unsigned short entryType,
                                      TakenNames takenNames, int waitMilliseconds, ChangeFailure* failure)
{
    ChangeFailure ignored;
    if (!failure)
        failure = &ignored;
    *failure = ChangeFailure();
    // An empty source names no file (and QFile would warn about it). A NUL would
    // end the stored name early and store another name than asked.
    if (libraryPath.isEmpty() || entryName.isEmpty() || entryName.length() > kMaxEntryNameLength
        || entryType > kImageTypeSlide || sourcePath.isEmpty() || entryName.contains(QChar(0))) {
        failAt(failure, Step::Arguments, 0);
        return ChangeResult::Failed;
    }

    LibraryChange change;
    const ChangeResult result = addThroughChange(change, entryName, sourcePath, entryType, takenNames, libraryPath,
                                                 waitMilliseconds);
    if (result == ChangeResult::Failed || result == ChangeResult::BackupKept)
        *failure = *change.failure();
    return result;
}

dz::ChangeResult dz::addImageLibEntry(const QString& libraryPath, const QString& entryName,
                                      const QString& sourcePath, unsigned short entryType,
                                      TakenNames takenNames, int waitMilliseconds)
{
    return addImageLibEntry(libraryPath, entryName, sourcePath, entryType, takenNames, waitMilliseconds, nullptr);
}

int CDoZuvoze::KTLB_AddImageLib(const QString& libraryPath, const QString& entryName,
                                const QString& sourcePath, unsigned short entryType)
{
    return dz::addImageLibEntry(libraryPath, entryName, sourcePath, entryType) == dz::ChangeResult::Done ? 1 : 0;
}
