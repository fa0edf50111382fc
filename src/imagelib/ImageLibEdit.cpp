// Renaming and replacing an entry of an image library, through the writers' backup path.

#include "ImageLibrary.h"
#include "KtKernel.h"
#include "libraries/EntryNames_p.h"
#include "libraries/EntryGuard_p.h"
#include "imagelib/ImageLibChange_p.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace dz::imagelib;
using dz::ChangeStatus;

namespace {

// newName and newBytes must be the same name in two forms: Exact compares the stored field with
// the bytes, the other setting compares the name a reader would see with the text.
bool nameTakenBy(const ImageLibEntry& entry, const QString& newName, const QByteArray& newBytes,
                 dz::TakenNames takenNames)
{
    if (takenNames == dz::TakenNames::Exact)
        return storedNameIs(entry, newBytes);
    return dz::internal::readerNamesMatch(readerName(entry), newName);
}

// The new library is empty, the backup open at offset 0; copies the header and the
// directory, the first entry named exactly name changed by edit. Every other entry
// goes to other, with whether that one came already; other refuses it with false.
// No entry so named is refused as NoSuchEntry. On true both stand at the data area.
template <typename Edit, typename Other>
bool rewriteDirectory(QIODevice& library, QFile& backup, const QString& name, Edit edit, Other other,
                      dz::ChangeCode* refusal, ChangeStatus* failure)
{
    ImageLibHeader header;
    // The header goes over unchanged, because neither renaming nor replacing alters the number of
    // entries.
    if (!readChangeableHeader(backup, &header, failure) || !writeHeader(library, header, failure))
        return false;
    bool found = false;
    for (int32_t i = 0; i < header.count; ++i) {
        ImageLibEntry entry;
        if (!readEntry(backup, &entry, failure))
            return false;
        // Testing found first limits the edit to the first match. A later entry of the same name
        // goes to other with found already true, and is written as it was.
        if (!found && storedNameEquals(entry, name)) {
            found = true;
            edit(entry);
        } else if (!other(entry, found)) {
            // This stops with the directory half written; the caller must return false as well, so
            // that the new library is abandoned.
            return false;
        }
        if (!writeEntry(library, entry, failure))
            return false;
    }
    // Known only after the whole directory has been read. The code alone is set here; the callers
    // add the reason through refuseNoSuchEntry.
    if (!found)
        *refusal = dz::ChangeCode::NoSuchEntry;
    return found;
}

// The new library is empty, the backup open at offset 0; writes the old library
// with the first entry named exactly oldName renamed. Refuses when no entry is so
// named, or another one carries the new name.
bool rewriteWithNewName(QIODevice& library, QFile& backup, const QString& oldName, const QString& newName,
                        dz::TakenNames takenNames, dz::ChangeCode* refusal, ChangeStatus* failure)
{
    const QByteArray newBytes = nameFieldBytes(newName);
    const auto rename = [&](ImageLibEntry& entry) {
        // The whole field is cleared first, or a shorter name would keep the tail of the old one:
        // "AB" written over "DOOR" would leave "ABOR".
        std::memset(entry.name, 0, sizeof entry.name);
        std::memcpy(entry.name, newBytes.constData(), size_t(newBytes.size()));
    };
    // The entry being renamed goes to rename and not to this test, so it cannot clash with itself:
    // "door" can become "Door" even when letter case is ignored. Entries before and after it are
    // both tested.
    const auto notTaken = [&](const ImageLibEntry& entry, bool) {
        if (!nameTakenBy(entry, newName, newBytes, takenNames))
            return true;
        failure->reason = nameTakenReason(readerName(entry), newName);
        *refusal = dz::ChangeCode::NameTaken;
        return false;
    };
    // A rename changes no size and no order, so the data area is copied as one block up to the end
    // of the backup.
    return rewriteDirectory(library, backup, oldName, rename, notTaken, refusal, failure)
        && copyBytes(backup, library, backup.size() - backup.pos(), failure, Step::ReadLibrary, Step::WriteNewLibrary);
}

// Writes the old library with the data of the first entry named exactly name
// replaced by the source's, its size and type set to the new ones.
bool rewriteWithNewData(QIODevice& library, QFile& backup, QFile& source, qint64 sourceSize, const QString& name,
                        unsigned short entryType, dz::ChangeCode* refusal, ChangeStatus* failure)
{
    uint32_t runningSum = 0; // data of the entries before the replaced one
    uint32_t oldSize = 0;
    // The old size must be kept before it is overwritten, since the data pass needs it to skip the
    // old data. The new size is stored here before it is checked; the test after the directory
    // pass refuses one that is negative or too large for the data area.
    const auto replace = [&](ImageLibEntry& entry) {
        oldSize = entry.size;
        entry.size = uint32_t(sourceSize);
        entry.type = entryType;
    };
    // Sizes behind the match are not summed, because the data there are copied up to the end of
    // the file without being measured by entry.
    const auto sumBefore = [&](const ImageLibEntry& entry, bool afterMatch) {
        if (!afterMatch)
            runningSum += entry.size;
        return true;
    };
    if (!rewriteDirectory(library, backup, name, replace, sumBefore, refusal, failure))
        return false;
    const qint64 dataAreaSize = backup.size() - backup.pos();
    // The limit applies to the data area as it will be, without the old data: an area of 100 bytes
    // with an entry of 30 replaced by 50 counts as 120.
    if (sourceSize < 0 || dataAreaSize - oldSize + sourceSize > kMaxDataAreaSize)
        return failAt(failure, Step::TooLarge, 0);
    if (!copyBytes(backup, library, runningSum, failure, Step::ReadLibrary, Step::WriteNewLibrary))
        return false;
    // The old data are skipped in the backup and the source's written in their place. With sizes
    // 10, 20, 30 and the second replaced by 25 bytes, the new area holds 10 + 25 + 30 = 65.
    const qint64 oldEnd = backup.pos() + oldSize;
    if (oldEnd > backup.size() || !backup.seek(oldEnd))
        return failAt(failure, Step::ReadLibrary, 0);
    if (!copyBytes(source, library, sourceSize, failure, Step::ReadSource, Step::WriteNewLibrary))
        return false;
    char beyond;
    // At the end of the source the read gives 0. A byte read means the source grew after its size
    // was taken, and the entry would be stored cut; a read error is refused as well.
    if (source.read(&beyond, 1) != 0)
        return failAt(failure, Step::ReadSource, 0);
    return copyBytes(backup, library, backup.size() - backup.pos(), failure, Step::ReadLibrary, Step::WriteNewLibrary);
}

// Compares the open files and not their paths, so a library reached under another path is still
// recognized.
bool sameFile(const QFile& a, const QFile& b)
{
    return dz::isSameOpenFile(a.handle(), b.handle());
}


ChangeStatus replaceEntry(const QString& libraryPath, const QString& entryName, const QString& sourcePath,
                          unsigned short entryType, dz::EntryGuard* guard, int waitMilliseconds)
{
    using dz::ChangeCode;
    const ChangeSubject subject{libraryPath, sourcePath, false};
    if (libraryPath.isEmpty() || entryName.isEmpty() || sourcePath.isEmpty() || entryType > kImageTypeSlide)
        return refuseArguments(argumentsReason(libraryPath, entryName, true, false, entryType), subject);
    LibraryChange change;
    ChangeStatus* failure = change.failure();
    ChangeCode result = change.openLibrary(libraryPath, waitMilliseconds);
    // Declared outside the branch because the rewrite below reads from it after the backup has
    // been made.
    QFile source(sourcePath);
    if (result == ChangeCode::Done) {
        // Cleared so that a failed open that sets no errno is not reported with an older error.
        errno = 0;
        if (!source.open(QIODevice::ReadOnly)) {
            failAt(failure, Step::OpenSource, errno);
            result = ChangeCode::Failed;
        } else if (sameFile(source, change.library())) {
            failAt(failure, Step::SourceIsLibrary, 0);
            result = ChangeCode::Failed;
        } else if (refuseAmbiguousName(change.library(), entryName, failure)) {
            result = ChangeCode::Failed;
        }
    }
    if (result == ChangeCode::Done && guard)
        result = guardImageLibEntry(change, entryName, *guard, true);
    if (result == ChangeCode::Done) {
        result = rewriteThroughBackup(change, waitMilliseconds,
                                      [&](QIODevice& library, QFile& backup, ChangeCode* refusal) {
            // The size is taken here, after the backup and any wait for it, so it is as recent as
            // it can be when copying starts.
            const bool rewritten = rewriteWithNewData(library, backup, source, source.size(), entryName, entryType,
                                                      refusal, failure);
            source.close();
            // The returned code is dropped because refusal holds it already; the call is made for
            // the reason it records.
            if (*refusal == ChangeCode::NoSuchEntry)
                refuseNoSuchEntry(change, entryName);
            // A replaced entry keeps its place in the directory, so its new state is read at the
            // position where the guard found it. If that read fails, the whole change is
            // abandoned.
            return rewritten && (!guard || readLeftEntry(library, guard->found.position, &guard->left, failure));
        });
    }
    return finishStatus(result, *failure, subject);
}

ChangeStatus renameEntry(const QString& libraryPath, const QString& oldName, const QString& newName,
                         dz::TakenNames takenNames, dz::EntryGuard* guard, int waitMilliseconds)
{
    using dz::ChangeCode;
    const ChangeSubject subject{libraryPath, QString(), false};
    // The reason is built from the old name only when that is empty, otherwise from the new one,
    // which has the further rules on length and NUL.
    if (libraryPath.isEmpty() || oldName.isEmpty() || newName.isEmpty() || newName.length() > kMaxEntryNameLength
        || newName.contains(QChar(0)))
        return refuseArguments(argumentsReason(libraryPath, oldName.isEmpty() ? oldName : newName,
                                               newName.length() <= kMaxEntryNameLength, false),
                               subject);
    LibraryChange change;
    ChangeCode result = change.openLibrary(libraryPath, waitMilliseconds);
    // Only the old name is tested here; whether the new one is taken is decided entry by entry
    // during the rewrite.
    if (result == ChangeCode::Done && refuseAmbiguousName(change.library(), oldName, change.failure()))
        result = ChangeCode::Failed;
    if (result == ChangeCode::Done && guard)
        result = guardImageLibEntry(change, oldName, *guard, false);
    if (result == ChangeCode::Done) {
        result = rewriteThroughBackup(change, waitMilliseconds,
                                      [&](QIODevice& library, QFile& backup, ChangeCode* refusal) {
            if (rewriteWithNewName(library, backup, oldName, newName, takenNames, refusal, change.failure()))
                return !guard || readLeftEntry(library, guard->found.position, &guard->left, change.failure());
            // A taken name has its reason from the rewrite already, so only a missing entry gets
            // one here.
            if (*refusal == ChangeCode::NoSuchEntry)
                refuseNoSuchEntry(change, oldName);
            return false;
        });
    }
    return finishStatus(result, *change.failure(), subject);
}

} // namespace

dz::ChangeStatus dz::replaceImageLibEntry(const QString& libraryPath, const QString& entryName,
                                          const QString& sourcePath, unsigned short entryType, int waitMilliseconds)
{
    return replaceEntry(libraryPath, entryName, sourcePath, entryType, nullptr, waitMilliseconds);
}

dz::ChangeStatus dz::replaceImageLibEntry(const QString& libraryPath, const QString& entryName,
                                          const QString& sourcePath, unsigned short entryType, EntryGuard& guard,
                                          int waitMilliseconds)
{
    // Reset first, so that a change refused early does not leave states from an earlier use of the
    // guard.
    guard.found = guard.left = EntryState();
    return guardedStatus(replaceEntry(libraryPath, entryName, sourcePath, entryType, &guard, waitMilliseconds), guard,
                         entryName, entryName);
}

dz::ChangeStatus dz::renameImageLibEntry(const QString& libraryPath, const QString& oldName, const QString& newName,
                                         TakenNames takenNames, int waitMilliseconds)
{
    return renameEntry(libraryPath, oldName, newName, takenNames, nullptr, waitMilliseconds);
}

dz::ChangeStatus dz::renameImageLibEntry(const QString& libraryPath, const QString& oldName, const QString& newName,
                                         TakenNames takenNames, EntryGuard& guard, int waitMilliseconds)
{
    guard.found = guard.left = EntryState();
    // The entry is found under the old name and left under the new one, so guardedStatus gets
    // both.
    return guardedStatus(renameEntry(libraryPath, oldName, newName, takenNames, &guard, waitMilliseconds), guard,
                         oldName, newName);
}
