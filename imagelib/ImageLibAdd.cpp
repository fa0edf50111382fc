#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "imagelib/ImageLibBackup_p.h"
#include "imagelib/ImageLibFormat_p.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/stat.h>

using namespace dz::imagelib;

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

// The new library is empty and open for writing, the backup open at offset 0 and
// the source open; writes the old library with the new entry at the end.
// nameTaken tells a refusal because an entry carries the name already.
bool rewriteWithNewEntry(QIODevice& library, QFile& backup, QFile& source, qint64 sourceSize,
                         const QByteArray& nameBytes, unsigned short entryType, bool* nameTaken)
{
    char headerBytes[kImageLibHeaderSize];
    if (backup.read(headerBytes, kImageLibHeaderSize) != kImageLibHeaderSize)
        return false;
    ImageLibHeader header;
    decodeHeader(headerBytes, &header);
    if (!headerPassesWritersTest(header) || header.count == std::numeric_limits<int32_t>::max())
        return false;
    const int32_t oldCount = header.count;
    header.count = oldCount + 1;
    encodeHeader(header, headerBytes);
    if (library.write(headerBytes, kImageLibHeaderSize) != kImageLibHeaderSize)
        return false;

    char entryBytes[kImageLibEntrySize];
    for (int32_t i = 0; i < oldCount; ++i) {
        if (backup.read(entryBytes, kImageLibEntrySize) != kImageLibEntrySize)
            return false;
        ImageLibEntry entry;
        decodeEntry(entryBytes, &entry);
        if (storedNameIs(entry, nameBytes)) {
            *nameTaken = true;
            return false;
        }
        if (library.write(entryBytes, kImageLibEntrySize) != kImageLibEntrySize)
            return false;
    }

    const qint64 dataAreaSize = backup.size() - backup.pos();
    if (!fitsDataArea(dataAreaSize, sourceSize))
        return false;

    ImageLibEntry newEntry;
    std::memset(&newEntry, 0, sizeof newEntry);
    std::memcpy(newEntry.name, nameBytes.constData(), size_t(nameBytes.size()));
    newEntry.index = header.count;
    newEntry.size = uint32_t(sourceSize);
    newEntry.type = entryType;
    encodeEntry(newEntry, entryBytes);
    if (library.write(entryBytes, kImageLibEntrySize) != kImageLibEntrySize)
        return false;

    if (!copyBytes(backup, library, dataAreaSize) || !copyBytes(source, library, sourceSize))
        return false;
    // A source that grew since it was opened is not stored cut.
    char beyond;
    return source.read(&beyond, 1) == 0;
}

} // namespace

dz::ChangeResult dz::addImageLibEntry(const QString& libraryPath, const QString& entryName,
                                      const QString& sourcePath, unsigned short entryType,
                                      TakenNames takenNames, int waitMilliseconds)
{
    // An empty source names no file (and QFile would warn about it).
    if (libraryPath.isEmpty() || entryName.isEmpty() || entryName.length() > kMaxEntryNameLength
        || entryType > kImageTypeSlide || sourcePath.isEmpty())
        return ChangeResult::Failed;
    // A NUL would end the stored name early and store another name than asked.
    if (entryName.contains(QChar(0)))
        return ChangeResult::Failed;

    LibraryChange change;
    const ChangeResult opened = change.openLibrary(libraryPath, waitMilliseconds);
    if (opened != ChangeResult::Done)
        return opened;

    // The source is opened and measured before the backup, so a source that cannot
    // be stored whole is refused before anything is touched.
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return ChangeResult::Failed;
    // A library cannot hold itself, under any of its names.
    if (sameFile(source, change.library()))
        return ChangeResult::Failed;
    const qint64 sourceSize = source.size();
    if (!fitsDataArea(currentDataAreaSize(change.library()), sourceSize))
        return ChangeResult::Failed;
    if (takenNames == TakenNames::IgnoringCase) {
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
                               nameFieldBytes(entryName), entryType, &nameTaken);
    source.close();
    if (!rewritten)
        return change.abandon(nameTaken ? ChangeResult::NameTaken : ChangeResult::Failed);
    return change.finish();
}

int CDoZuvoze::KTLB_AddImageLib(const QString& libraryPath, const QString& entryName,
                                const QString& sourcePath, unsigned short entryType)
{
    return dz::addImageLibEntry(libraryPath, entryName, sourcePath, entryType) == dz::ChangeResult::Done ? 1 : 0;
}
