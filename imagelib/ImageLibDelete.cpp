/*
 * Removes one named entry from an image library by building a new library from a backup of the old
 * one. The delete function takes a LibraryChange through a fixed order: open and lock, back up,
 * open the backup, create the replacement, rewrite, then finish or abandon. The rewrite goes
 * through the backup once, front to back: header, directory, then data. Both share the change's
 * status object, which ends up in the returned status.
 */
#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "imagelib/ImageLibBackup_p.h"
#include "imagelib/ImageLibFormat_p.h"

#include <QFile>

using namespace dz::imagelib;
using dz::ChangeStatus;

namespace {

// The library is new and empty, the backup open at offset 0; writes the old
// library without the first entry named exactly entryName. noSuchEntry tells a
// refusal because no entry carries the name.
bool rewriteWithoutEntry(QIODevice& library, QFile& backup, const QString& entryName, bool* noSuchEntry,
                         ChangeStatus* failure)
{
    char headerBytes[kImageLibHeaderSize];
    if (!readExactly(backup, headerBytes, kImageLibHeaderSize, failure, Step::ReadLibrary))
        return false;
    ImageLibHeader header;
    decodeHeader(headerBytes, &header);
    if (!headerPassesWritersTest(header))
        return refuseHeader(failure, header);
    // The loop below needs the old count, since the backup still holds that many entries; the
    // header written out already carries one less.
    const int32_t oldCount = header.count;
    header.count = oldCount - 1;
    encodeHeader(header, headerBytes);
    if (!writeExactly(library, headerBytes, kImageLibHeaderSize, failure, Step::WriteNewLibrary))
        return false;

    bool found = false;
    uint32_t runningSum = 0;   // data of the entries before the removed one
    uint32_t removedSize = 0;
    char entryBytes[kImageLibEntrySize];
    for (int32_t i = 0; i < oldCount; ++i) {
        if (!readExactly(backup, entryBytes, kImageLibEntrySize, failure, Step::ReadLibrary))
            return false;
        ImageLibEntry entry;
        decodeEntry(entryBytes, &entry);
        // Testing found first limits the removal to the first match: a later entry of the same
        // name is kept, its index lowered like the others, say from 3 to 2.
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
        if (!writeExactly(library, entryBytes, kImageLibEntrySize, failure, Step::WriteNewLibrary))
            return false;
    }
    // No step is recorded here; the flag alone lets the caller tell a missing name from a failed
    // read or write. What was already written goes with the abandoned replacement.
    if (!found) {
        *noSuchEntry = true;
        return false;
    }

    // The loop left the backup at the first data byte. With sizes 100, 50 and 30 and the second
    // entry removed, 100 bytes are copied, 50 skipped and the last 30 copied.
    if (!copyBytes(backup, library, runningSum, failure, Step::ReadLibrary, Step::WriteNewLibrary))
        return false;
    // The removed data are skipped, not read; they must lie wholly in the file.
    const qint64 removedEnd = backup.pos() + removedSize;
    // The size is compared as well because QFile can seek beyond the end of a file without
    // failing.
    if (removedEnd > backup.size() || !backup.seek(removedEnd))
        return failAt(failure, Step::ReadLibrary, 0);
    return copyBytes(backup, library, backup.size() - backup.pos(), failure, Step::ReadLibrary, Step::WriteNewLibrary);
}

} // namespace

dz::ChangeStatus dz::deleteImageLibEntry(const QString& libraryPath, const QString& entryName, int waitMilliseconds)
{
    const ChangeSubject subject{libraryPath, QString(), false};
    LibraryChange change;
    ChangeStatus* failure = change.failure();
    if (libraryPath.isEmpty() || entryName.isEmpty()) {
        failure->reason = argumentsReason(libraryPath, entryName, true, false);
        failAt(failure, Step::Arguments, 0);
        return finishStatus(ChangeResult::Failed, *failure, subject);
    }
    ChangeResult result = change.openLibrary(libraryPath, waitMilliseconds);
    if (result == ChangeResult::Done) {
        result = change.makeBackup(waitMilliseconds);
        if (result != ChangeResult::Done) {
            result = change.abandon(result);
        } else {
            bool noSuchEntry = false;
            // The order matters: the rewrite runs only once both files are open, and it reads the
            // backup from its start.
            const bool rewritten = change.openBackup() && change.createReplacement()
                && rewriteWithoutEntry(change.replacement(), change.backup(), entryName, &noSuchEntry, failure);
            if (noSuchEntry)
                failure->reason = noSuchEntryReason(entryName, nameIgnoringCase(change.library(), entryName));
            result = rewritten ? change.finish()
                               : change.abandon(noSuchEntry ? ChangeResult::NoSuchEntry : ChangeResult::Failed);
        }
    }
    return finishStatus(result, *failure, subject);
}

int CDoZuvoze::KTLB_DelImageLib(const QString& libraryPath, const QString& entryName)
{
    return dz::deleteImageLibEntry(libraryPath, entryName).ok() ? 1 : 0;
}
