#ifndef DOZUVOZE_DZLIBRARYCHANGE_H
#define DOZUVOZE_DZLIBRARYCHANGE_H

// Extension beside the image library writers (CDoZuvoze::KTLB_AddImageLib and
// KTLB_DelImageLib): the lock under which a library file is changed, and the
// writers with a status (DzStatus.h) that tells why a change was not made.
//
// These functions and the KTLB_ writers change an image library alike: under an
// exclusive flock on the library file (waiting at most
// kLibraryLockWaitMilliseconds), through a marked backup beside it (suffix
// "bak"), by a new file renamed over the library, so that a reader sees the old
// or the new library, never a mix. A file standing at the backup path is removed
// only when it is proven to be a leftover of ours; otherwise the change is
// refused (BackupStands). docs/safety.md ("Library changes") states the rules in
// full.

#include "DoZuvozeExport.h"
#include "DzStatus.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class QIODevice;

namespace dz {

// How long a change waits for another process's lock by default (five seconds).
constexpr int kLibraryLockWaitMilliseconds = 5000;

// An exclusive advisory lock on a library file, held until unlock() or
// destruction. Only processes that take the same lock are kept out.
class DOZUVOZE_EXPORT LibraryLock
{
public:
    // How lock() ended.
    enum class Code
    {
        Locked,      // the lock is held
        Busy,        // another process held it for the whole wait
        NotLockable, // the path names something else than a regular file (a directory, a device, ...)
        Failed,      // the file (or its directory) could not be opened or locked; see errorString()
    };

    LibraryLock() = default;
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // Locks the regular file that path names, through symbolic links. When nothing
    // stands at path and mayBeAbsent is set, the directory that would hold it is
    // locked instead, so that processes creating the same file take turns; the
    // lock is then on the directory for as long as it is held (isDirectoryLock()).
    Code lock(const QString& path, bool mayBeAbsent, int waitMilliseconds = kLibraryLockWaitMilliseconds);
    // Releases the lock; nothing when none is held.
    void unlock();

    bool isLocked() const { return m_descriptor >= 0; } // whether the lock is held
    bool isDirectoryLock() const { return m_directory; } // whether the lock is held on the directory (no regular file to lock yet)
    // The descriptor the lock is held on, -1 when none.
    int handle() const { return m_descriptor; }
    // Why lock() failed, and the errno behind it (0 when none).
    QString errorString() const { return m_error; }
    int systemError() const { return m_systemError; }

private:
    int m_descriptor = -1;
    bool m_directory = false;
    QString m_error;
    int m_systemError = 0;
};

// How a change of an image library ended.
enum class ChangeCode
{
    Done,         // the change was made (the KTLB_ writers' 1)
    Busy,         // another process kept the library locked for the whole wait
    BackupStands, // a file stands at the backup path that no running change holds and
                  // that is not proven to be a leftover of this program's own: a copy
                  // kept by hand, another writer's backup, another name of the library
    NameTaken,    // add: an entry already carries the name
    NoSuchEntry,  // delete: no entry carries the name exactly
    BackupKept,   // failed after the backup was made, and the library is no longer
                  // the file that was backed up: the backup holds its old content
    Failed,       // anything else; the library is as it was and no backup is left
    BackupInUse,  // the backup name was held for the whole wait by a running change of
                  // another library whose backup has the same name (pics.lib, pics.img)
    EntryChanged, // a change given an expectation (EntryGuard): the entry is no longer
                  // as expected, or its name is taken; nothing was changed
};

// Which existing names make an add refuse.
enum class TakenNames
{
    Exact,        // byte for byte, as KTLB_AddImageLib compares
    IgnoringCase, // as the readers match names; an entry that only differs in
                  // letter case could never be found again
};

// How a change ended: its result (the status converts to it), and for a change
// that was not made the reason in words (see DzStatus.h), the file that reason is
// about (file), where it stopped (step, for Failed and BackupKept) and the errno
// of the call that failed there (systemError: 0 where no call failed, as for a
// file that ended early, a header the writers do not change, a source that grew).
//
// file is the path the reason follows, as it was given: the library, or the
// source of an add or replace whose reading failed ("the library is itself"...).
// A reason never names that file, so a program shows "<file>: <reason>".
struct ChangeStatus : Status<ChangeCode>
{
    // Where a failed change stopped.
    enum class Step
    {
        None,
        Arguments,        // an empty path or name, a name of more than 255 characters or
                          // with a NUL, a type above 2; a name that two stored names
                          // read as only because the 8-bit decoding loses their bytes
                          // (see DzNameCodec.h): the change cannot tell which is meant
        OpenLibrary,      // the library is missing or does not open for reading and writing
        Lock,             // the lock could not be taken (an error; a busy library is Busy)
        LibraryReplaced,  // something that ignores the lock replaced the library meanwhile
        OpenSource,       // add: the source does not open
        SourceIsLibrary,  // add: the source is the library itself
        TooLarge,         // add: the data area would reach 4 GiB, or a slide 2 GiB (its
                          // length is read as a signed 32-bit number)
        WriteBackup,      // the backup could not be made (other than because a file stands there)
        ReadLibrary,      // reading the old library (through its backup) failed or ended early
        NotChangeable,    // the header fails the writers' test: the signature is not
                          // exactly "IMGLIB ", the version is not 1 or the count not above 0
                          // (the extension's add takes an emptied library);
                          // a slide library: not one, or its directory is not whole
        ReadSource,       // add: reading the source failed, or it ended early or grew
        CreateNewLibrary, // no new file could be made beside the library
        WriteNewLibrary,  // writing the new library failed (a full disk, say)
        KeepOwnerAndMode, // the new library could not be given the old one's mode
        RemoveBackup,     // the backup could not be removed
        PutInPlace,       // the new library could not be renamed over the old one
        NotASlide,        // a slide library's input does not begin with a slide header
        KeepOldData,      // an entry's old bytes could not be written to EntryGuard::oldData
    };
    Step step = Step::None; // where it stopped; None when done or refused before any step
    QString file; // the file the reason is about: the library, or the source that failed
};

// The status of a change that ended with result before any of its steps failed
// (Busy, BackupStands, BackupInUse): what a program that takes the lock or looks
// at the backup itself reports for the library at libraryPath, in the words the
// writers use.
DOZUVOZE_EXPORT ChangeStatus changeStatus(ChangeCode result, const QString& libraryPath);

// CDoZuvoze::KTLB_AddImageLib, with a wait of one's own choosing and a status
// that tells why the entry was not added. Unlike the host's add, it adds to an
// emptied library (isEmptiedImageLibrary, DzReading.h: the 16 bytes deleting the
// last entry leaves), under the same lock, which then holds the one entry as a
// new library would; every other header that fails the writers' test is refused.
DOZUVOZE_EXPORT ChangeStatus addImageLibEntry(const QString& libraryPath, const QString& entryName,
                                              const QString& sourcePath, unsigned short entryType,
                                              TakenNames takenNames = TakenNames::Exact,
                                              int waitMilliseconds = kLibraryLockWaitMilliseconds);
// CDoZuvoze::KTLB_DelImageLib, likewise.
DOZUVOZE_EXPORT ChangeStatus deleteImageLibEntry(const QString& libraryPath, const QString& entryName,
                                                 int waitMilliseconds = kLibraryLockWaitMilliseconds);

// The add with its source given open: its bytes from the current position to the
// end are stored, read once. A regular file is measured first; a stream (a pipe,
// a FIFO, standard input) is copied as it comes and refused (TooLarge) once it
// holds more than the data area can take. A path given to the other overload is
// opened once and read the same way. The status's file for the source is the
// device's file name (empty for one without).
DOZUVOZE_EXPORT ChangeStatus addImageLibEntry(const QString& libraryPath, const QString& entryName, QIODevice* source,
                                              unsigned short entryType, TakenNames takenNames = TakenNames::Exact,
                                              int waitMilliseconds = kLibraryLockWaitMilliseconds);

// Puts the bytes of sourcePath in place of the data of the entry named exactly
// entryName (as the delete matches), through the same backup path; the entry keeps
// its name, index and place, and takes the source's size and entryType.
// NoSuchEntry when no entry carries the name.
DOZUVOZE_EXPORT ChangeStatus replaceImageLibEntry(const QString& libraryPath, const QString& entryName,
                                                  const QString& sourcePath, unsigned short entryType,
                                                  int waitMilliseconds = kLibraryLockWaitMilliseconds);

// Gives the entry named exactly oldName (as the delete matches) the name newName,
// through the same backup path; its data, index, size and type stay. newName
// follows the add's rules (1 to 255 characters, no NUL) and must not be taken by
// another entry, compared as takenNames says (NameTaken). NoSuchEntry when no
// entry carries oldName.
DOZUVOZE_EXPORT ChangeStatus renameImageLibEntry(const QString& libraryPath, const QString& oldName,
                                                 const QString& newName, TakenNames takenNames = TakenNames::IgnoringCase,
                                                 int waitMilliseconds = kLibraryLockWaitMilliseconds);

// Writes a new image library holding the one entry entryName into library (open
// for writing, at the start of what it is to hold): the head of newImageLibraryHead
// (DzLibraries.h), then the bytes of source from its position to its end, read
// once. A stream whose length is not known is copied as it comes and its entry's
// size written afterwards, which needs a library device that seeks (OpenSource
// otherwise). A slide of 2 GiB or more, or data of 4 GiB, is TooLarge. Where the
// library device goes is the caller's: a file put in place by dz::FileReplacement,
// say. Failed with the step and the reason otherwise; file stays empty.
DOZUVOZE_EXPORT ChangeStatus writeOneEntryImageLibrary(QIODevice* library, const QString& entryName,
                                                       QIODevice* source, unsigned short entryType);

// ---- Changes on a condition, for an undo that never undoes another program's change
//
// A program that offers undo keeps what its change found and left, as read under
// that change's own lock, and makes its undo (and redo) on the condition that the
// entry is still what it left: when another program changed the entry meanwhile,
// the undo is refused and the library left as it is. The guarded forms of the
// changes (below, and in DzSlideLibraryChange.h) take an EntryGuard.

// One entry as a change found or left it.
struct EntryState
{
    bool present = false;  // false: no entry carried the name (or the entry went)
    QByteArray storedName; // the name as stored, byte for byte
    uint16_t type = 0;     // image library: as stored; slide library: kEntryTypeSlide
    qint64 size = 0;       // its bytes, as the readers take them
    QByteArray sha256;     // the SHA-256 digest of those bytes
    int position = -1;     // in directory order, 0 the first
};

// Whether two states tell the same entry: both absent, or the same stored name,
// type, size and digest. The position is not compared: an entry that other
// changes moved is still the same one.
inline bool sameEntry(const EntryState& a, const EntryState& b)
{
    if (a.present != b.present)
        return false;
    return !a.present
        || (a.storedName == b.storedName && a.type == b.type && a.size == b.size && a.sha256 == b.sha256);
}

// What a guarded change is to check, and what it tells back.
struct EntryGuard
{
    // When set, the change is made only while the entry it changes (the one its
    // name finds, matched as the change matches) is still as expected; for an add,
    // only while no entry carries the name, whatever the expectation holds. With
    // an expectation, a name the change needs that another entry carries (add,
    // rename) and an entry that is gone are refused the same way: EntryChanged,
    // its reason naming the entry; nothing is changed.
    std::optional<EntryState> expected;
    // Delete and replace: the entry's bytes as they were, copied here (open for
    // writing) under the change's lock. They count only when the change was made.
    QIODevice* oldData = nullptr;
    // Set by the change: the entry it found (absent for an add) and the entry as
    // it left it (absent after a delete), both read under its lock.
    EntryState found;
    EntryState left;
};

// The guarded forms of addImageLibEntry, deleteImageLibEntry, replaceImageLibEntry
// and renameImageLibEntry: the same changes, on guard's condition.
DOZUVOZE_EXPORT ChangeStatus addImageLibEntry(const QString& libraryPath, const QString& entryName,
                                              const QString& sourcePath, unsigned short entryType,
                                              TakenNames takenNames, EntryGuard& guard,
                                              int waitMilliseconds = kLibraryLockWaitMilliseconds);
DOZUVOZE_EXPORT ChangeStatus deleteImageLibEntry(const QString& libraryPath, const QString& entryName,
                                                 EntryGuard& guard,
                                                 int waitMilliseconds = kLibraryLockWaitMilliseconds);
DOZUVOZE_EXPORT ChangeStatus replaceImageLibEntry(const QString& libraryPath, const QString& entryName,
                                                  const QString& sourcePath, unsigned short entryType,
                                                  EntryGuard& guard,
                                                  int waitMilliseconds = kLibraryLockWaitMilliseconds);
DOZUVOZE_EXPORT ChangeStatus renameImageLibEntry(const QString& libraryPath, const QString& oldName,
                                                 const QString& newName, TakenNames takenNames, EntryGuard& guard,
                                                 int waitMilliseconds = kLibraryLockWaitMilliseconds);

} // namespace dz

#endif
