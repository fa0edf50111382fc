/*
 * Deletes one entry from an image library by building a new library without it. The public calls
 * and KTLB_DelImageLib end in deleteEntry, which opens the library through a LibraryChange,
 * refuses an ambiguous name, takes the guard if there is one, and only then has the backup made
 * and the rewrite run from it. The rewrite goes once forward through header, directory and data,
 * so the directory pass must gather the sizes that the data pass needs. Reasons for a failure
 * collect in the change's status, which finishStatus turns into the result.
 */
#include "CDoZuvoze.h"
#include "ImageLibrary.h"
#include "libraries/EntryGuard_p.h"
#include "imagelib/ImageLibChange_p.h"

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
    ImageLibHeader header;
    if (!readChangeableHeader(backup, &header, failure))
        return false;
    const int32_t oldCount = header.count;
    // The lowered count is written before the entry has been looked for. If none matches, false is
    // returned and rewriteThroughBackup abandons the new library.
    header.count = oldCount - 1;
    if (!writeHeader(library, header, failure))
        return false;

    bool found = false;
    uint32_t runningSum = 0;   // data of the entries before the removed one
    uint32_t removedSize = 0;
    for (int32_t i = 0; i < oldCount; ++i) {
        ImageLibEntry entry;
        if (!readEntry(backup, &entry, failure))
            return false;
        // Entries behind the removed one move up a place: of indexes 1, 2, 3 with the second
        // removed, the 3 is written as 2. A later entry of the same name comes here too and is
        // kept.
        if (found) {
            // Lowered in unsigned arithmetic: a foreign file's extreme index wraps
            // instead of overflowing.
            entry.index = int32_t(uint32_t(entry.index) - 1u);
        } else if (storedNameEquals(entry, entryName)) {
            found = true;
            removedSize = entry.size;
            continue;
        } else {
            runningSum += entry.size;
        }
        if (!writeEntry(library, entry, failure))
            return false;
    }
    if (!found) {
        *noSuchEntry = true;
        return false;
    }

    // Both files now stand at their data areas. With sizes 10, 20, 30 and the second entry
    // removed, 10 bytes are copied, 20 skipped and 30 copied.
    if (!copyBytes(backup, library, runningSum, failure, Step::ReadLibrary, Step::WriteNewLibrary))
        return false;
    // The removed data are skipped, not read; they must lie wholly in the file.
    const qint64 removedEnd = backup.pos() + removedSize;
    // A seek beyond the end of a file can succeed, so the end is compared with the file size
    // first.
    if (removedEnd > backup.size() || !backup.seek(removedEnd))
        return failAt(failure, Step::ReadLibrary, 0);
    return copyBytes(backup, library, backup.size() - backup.pos(), failure, Step::ReadLibrary, Step::WriteNewLibrary);
}

} // namespace

namespace {

ChangeStatus deleteEntry(const QString& libraryPath, const QString& entryName, dz::EntryGuard* guard,
                         int waitMilliseconds)
{
    using dz::ChangeCode;
    const ChangeSubject subject{libraryPath, QString(), false};
    if (libraryPath.isEmpty() || entryName.isEmpty())
        return refuseArguments(argumentsReason(libraryPath, entryName, true, false), subject);
    LibraryChange change;
    ChangeCode result = change.openLibrary(libraryPath, waitMilliseconds);
    // Checked on the open library, so that an ambiguous name is refused before a backup is made.
    if (result == ChangeCode::Done && refuseAmbiguousName(change.library(), entryName, change.failure()))
        result = ChangeCode::Failed;
    if (result == ChangeCode::Done && guard)
        result = guardImageLibEntry(change, entryName, *guard, true);
    if (result == ChangeCode::Done) {
        result = rewriteThroughBackup(change, waitMilliseconds,
                                      [&](QIODevice& library, QFile& backup, ChangeCode* refusal) {
            bool noSuchEntry = false;
            if (rewriteWithoutEntry(library, backup, entryName, &noSuchEntry, change.failure()))
                return true;
            // Other failures leave refusal at Failed and keep the reason already recorded.
            if (noSuchEntry)
                *refusal = refuseNoSuchEntry(change, entryName);
            return false;
        });
    }
    return finishStatus(result, *change.failure(), subject);
}

} // namespace

dz::ChangeStatus dz::deleteImageLibEntry(const QString& libraryPath, const QString& entryName, int waitMilliseconds)
{
    return deleteEntry(libraryPath, entryName, nullptr, waitMilliseconds);
}

dz::ChangeStatus dz::deleteImageLibEntry(const QString& libraryPath, const QString& entryName, EntryGuard& guard,
                                         int waitMilliseconds)
{
    guard.found = guard.left = EntryState();
    return guardedStatus(deleteEntry(libraryPath, entryName, &guard, waitMilliseconds), guard, entryName, entryName);
}

int CDoZuvoze::KTLB_DelImageLib(const QString& libraryPath, const QString& entryName)
{
    return dz::deleteImageLibEntry(libraryPath, entryName).ok() ? 1 : 0;
}
