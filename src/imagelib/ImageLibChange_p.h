#ifndef DOZUVOZE_IMAGELIBCHANGE_P_H
#define DOZUVOZE_IMAGELIBCHANGE_P_H

// The steps that adding, deleting, replacing and renaming an image library entry
// share: the refusal of arguments, the header and directory records read from the
// backup and written to the new library, and the run through the backup path.

#include "libraries/ChangeRunner_p.h"
#include "libraries/ImageLibFormat_p.h"

namespace dz {
namespace imagelib {

// The status of a change refused for its arguments, before anything is opened;
// reason empty lets finishStatus give the general one.
inline ChangeStatus refuseArguments(const QString& reason, const ChangeSubject& subject)
{
    ChangeStatus status;
    status.reason = reason;
    failAt(&status, Step::Arguments, 0);
    return finishStatus(ChangeCode::Failed, status, subject);
}

// Reads the 16 header bytes at the backup's position; false, recorded, on a short
// read or a header that fails the writers' test.
inline bool readChangeableHeader(QIODevice& backup, ImageLibHeader* header, ChangeStatus* failure)
{
    char bytes[kImageLibHeaderSize];
    if (!readExactly(backup, bytes, kImageLibHeaderSize, failure, Step::ReadLibrary))
        return false;
    decodeHeader(bytes, header);
    return headerPassesWritersTest(*header) || refuseHeader(failure, *header);
}

// The records cover all of their bytes: one decoded and encoded again is the same.
inline bool writeHeader(QIODevice& library, const ImageLibHeader& header, ChangeStatus* failure)
{
    char bytes[kImageLibHeaderSize];
    encodeHeader(header, bytes);
    return writeExactly(library, bytes, kImageLibHeaderSize, failure, Step::WriteNewLibrary);
}

inline bool readEntry(QIODevice& backup, ImageLibEntry* entry, ChangeStatus* failure)
{
    char bytes[kImageLibEntrySize];
    if (!readExactly(backup, bytes, kImageLibEntrySize, failure, Step::ReadLibrary))
        return false;
    decodeEntry(bytes, entry);
    return true;
}

inline bool writeEntry(QIODevice& library, const ImageLibEntry& entry, ChangeStatus* failure)
{
    char bytes[kImageLibEntrySize];
    encodeEntry(entry, bytes);
    return writeExactly(library, bytes, kImageLibEntrySize, failure, Step::WriteNewLibrary);
}

// Records that no entry is named exactly name, telling one that differs in letter
// case only; returns NoSuchEntry.
inline ChangeCode refuseNoSuchEntry(LibraryChange& change, const QString& name)
{
    change.failure()->reason = noSuchEntryReason(name, nameIgnoringCase(change.library(), name));
    return ChangeCode::NoSuchEntry;
}

// Backs the open library up and builds the new one: rewrite(replacement, backup,
// &refusal) gets both open at offset 0 and returns false on a failure, setting
// refusal (Failed until set) for a refusal. Finishes the change on true, abandons
// it otherwise.
template <typename Rewrite>
ChangeCode rewriteThroughBackup(LibraryChange& change, int waitMilliseconds, Rewrite rewrite)
{
    const ChangeCode backedUp = change.makeBackup(waitMilliseconds);
    if (backedUp != ChangeCode::Done)
        return change.abandon(backedUp);
    ChangeCode refusal = ChangeCode::Failed;
    const bool rewritten = change.openBackup() && change.createReplacement()
        && rewrite(change.replacement(), change.backup(), &refusal);
    return rewritten ? change.finish() : change.abandon(refusal);
}

} // namespace imagelib
} // namespace dz

#endif
