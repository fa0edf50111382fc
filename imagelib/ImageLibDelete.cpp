#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "imagelib/ImageLibBackup_p.h"
#include "imagelib/ImageLibFormat_p.h"

#include <QFile>

using namespace dz::imagelib;

namespace {

// The library is new and empty, the backup open at offset 0; writes the old
// library without the first entry named exactly entryName. noSuchEntry tells a
// refusal because no entry carries the name.
bool rewriteWithoutEntry(QIODevice& library, QFile& backup, const QString& entryName, bool* noSuchEntry)
{
    char headerBytes[kImageLibHeaderSize];
    if (backup.read(headerBytes, kImageLibHeaderSize) != kImageLibHeaderSize)
        return false;
    ImageLibHeader header;
    decodeHeader(headerBytes, &header);
    if (!headerPassesWritersTest(header))
        return false;
    const int32_t oldCount = header.count;
    header.count = oldCount - 1;
    encodeHeader(header, headerBytes);
    if (library.write(headerBytes, kImageLibHeaderSize) != kImageLibHeaderSize)
        return false;

    bool found = false;
    uint32_t runningSum = 0;   // data of the entries before the removed one
    uint32_t removedSize = 0;
    char entryBytes[kImageLibEntrySize];
    for (int32_t i = 0; i < oldCount; ++i) {
        if (backup.read(entryBytes, kImageLibEntrySize) != kImageLibEntrySize)
            return false;
        ImageLibEntry entry;
        decodeEntry(entryBytes, &entry);
        if (found) {
            // Lowered in unsigned arithmetic: a foreign file's extreme index wraps
            // instead of overflowing.
            entry.index = int32_t(uint32_t(entry.index) - 1u);
            encodeEntry(entry, entryBytes);
        } else if (storedNameEquals(entry, entryName)) {
            found = true;
            removedSize = entry.size;
            continue;
        } else {
            runningSum += entry.size;
        }
        if (library.write(entryBytes, kImageLibEntrySize) != kImageLibEntrySize)
            return false;
    }
    if (!found) {
        *noSuchEntry = true;
        return false;
    }

    if (!copyBytes(backup, library, runningSum))
        return false;
    // The removed data are skipped, not read; they must lie wholly in the file.
    const qint64 removedEnd = backup.pos() + removedSize;
    if (removedEnd > backup.size() || !backup.seek(removedEnd))
        return false;
    return copyBytes(backup, library, backup.size() - backup.pos());
}

} // namespace

dz::ChangeResult dz::deleteImageLibEntry(const QString& libraryPath, const QString& entryName, int waitMilliseconds)
{
    if (libraryPath.isEmpty() || entryName.isEmpty())
        return ChangeResult::Failed;

    LibraryChange change;
    const ChangeResult opened = change.openLibrary(libraryPath, waitMilliseconds);
    if (opened != ChangeResult::Done)
        return opened;
    const ChangeResult backedUp = change.makeBackup();
    if (backedUp != ChangeResult::Done)
        return change.abandon(backedUp);
    bool noSuchEntry = false;
    const bool rewritten = change.openBackup() && change.createReplacement()
        && rewriteWithoutEntry(change.replacement(), change.backup(), entryName, &noSuchEntry);
    if (!rewritten)
        return change.abandon(noSuchEntry ? ChangeResult::NoSuchEntry : ChangeResult::Failed);
    return change.finish();
}

int CDoZuvoze::KTLB_DelImageLib(const QString& libraryPath, const QString& entryName)
{
    return dz::deleteImageLibEntry(libraryPath, entryName) == dz::ChangeResult::Done ? 1 : 0;
}
