#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "imagelib/ImageLibBackup_p.h"
#include "imagelib/ImageLibFormat_p.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>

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

// The library is open for reading and writing at offset 0, the backup open at
// offset 0 and the source open; writes the new library over the old one.
bool rewriteWithNewEntry(QFile& library, QFile& backup, QFile& source, qint64 sourceSize,
                         const QByteArray& nameBytes, unsigned short entryType)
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
        if (storedNameIs(entry, nameBytes))
            return false;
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

    if (!copyBytes(backup, library, dataAreaSize))
        return false;
    // Everything written so far reaches the file before the source is read, so a
    // source that is the library under another name is seen to have grown.
    if (!library.flush() || !copyBytes(source, library, sourceSize))
        return false;
    // A source that grew since it was opened is not stored cut.
    char beyond;
    return source.read(&beyond, 1) == 0;
}

} // namespace

int CDoZuvoze::KTLB_AddImageLib(const QString& libraryPath, const QString& entryName,
                                const QString& sourcePath, unsigned short entryType)
{
    // An empty source names no file (and QFile would warn about it).
    if (libraryPath.isEmpty() || entryName.isEmpty() || entryName.length() > kMaxEntryNameLength
        || entryType > kImageTypeSlide || sourcePath.isEmpty())
        return 0;
    // A NUL would end the stored name early and store another name than asked.
    if (entryName.contains(QChar(0)))
        return 0;

    LibraryChange change;
    if (!change.openLibrary(libraryPath))
        return 0;

    // A library cannot hold itself: it changes while it would be read.
    if (QFileInfo(sourcePath).canonicalFilePath() == change.canonicalPath())
        return 0;
    // The source is opened and measured before the backup, so a source that cannot
    // be stored whole is refused before anything is touched.
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return 0;
    const qint64 sourceSize = source.size();
    if (!fitsDataArea(currentDataAreaSize(change.library()), sourceSize))
        return 0;

    if (!change.makeBackup())
        return 0;
    const bool rewritten = change.reopenLibrary() && change.openBackup()
        && rewriteWithNewEntry(change.library(), change.backup(), source, sourceSize,
                               nameFieldBytes(entryName), entryType);
    source.close();
    return rewritten ? change.finish() : change.restore();
}
