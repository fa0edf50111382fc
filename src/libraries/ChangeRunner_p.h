#ifndef DOZUVOZE_CHANGERUNNER_P_H
#define DOZUVOZE_CHANGERUNNER_P_H

// What the writers of both library kinds share: the lock, the library's
// canonical path, the backup beside it made with exclusive creation, the new
// library built in a temporary file and renamed into place, and the bounded copy
// of file content. DzLibraryChange.h tells the whole protocol.
//
// The library file itself is only read: until the rename it stays exactly as it
// was, so a failure needs no copy back. The backup goes only when the library is
// known to be whole: replaced by the new one, or still the very file that was
// backed up. Everything goes by the canonical path, so a symbolic link given as
// the library path stays a link to the changed file.

#include "DzFileReplacement.h"
#include "DzLibraryChange.h"
#include "ImageLibrary.h"

#include <QFile>
#include <QString>

namespace dz {
namespace imagelib {

// Bytes moved per read and write when file content is copied.
constexpr qint64 kCopyChunkSize = qint64(1) << 20;

using Step = ChangeStatus::Step;

// Records where a change stopped and the errno that the failing call left; only
// the first failure of a change counts. Returns false, for the caller to return.
bool failAt(ChangeStatus* failure, Step step, int systemError);

// Reads exactly length bytes; a short read is recorded as step (with the errno of
// a failing read, 0 at an early end of the file).
bool readExactly(QIODevice& from, char* bytes, qint64 length, ChangeStatus* failure, Step step);
// Writes all of length bytes; a short write is recorded as step.
bool writeExactly(QIODevice& to, const char* bytes, qint64 length, ChangeStatus* failure, Step step);

// Copies exactly count bytes from the current position of from to the current
// position of to, at most kCopyChunkSize at a time. False on a short read
// (recorded as readStep) or write (writeStep).
bool copyBytes(QIODevice& from, QIODevice& to, qint64 count, ChangeStatus* failure, Step readStep, Step writeStep);

// Marks the open file as a backup made by this program, bound to this very file;
// where the file system takes no extended attributes it stays unmarked.
void markAsOwnBackup(int descriptor);
// True when the open file carries the mark that markAsOwnBackup() set on it.
bool carriesOwnBackupMark(int descriptor);

class LibraryChange
{
public:
    LibraryChange() = default;
    LibraryChange(const LibraryChange&) = delete;
    LibraryChange& operator=(const LibraryChange&) = delete;

    // The library must exist and open for reading and writing. Finds the canonical
    // and the backup path and locks the library; on Done the library is open for
    // reading at offset 0 and stays locked until this object goes.
    ChangeCode openLibrary(const QString& libraryPath, int waitMilliseconds);

    // Copies the library to the backup path. The copy is made without a name (or
    // under another one), marked as this program's backup, locked (flock) and only
    // then linked to the backup path, which never overwrites: a backup appears
    // whole, marked and locked by the change that made it. A file that stands
    // there already is
    //  - another name of the library (a hard link): BackupStands at once;
    //  - locked: another change, of a library whose backup has the same name, is
    //    running; waited for like the library's lock (BackupInUse after the wait);
    //  - unlocked, marked as this very file, a regular file with one link and
    //    byte for byte the library: left by a change of ours that stopped before
    //    it replaced anything, so the library is whole; it is removed;
    //  - anything else (a copy someone keeps, another writer's backup): BackupStands.
    ChangeCode makeBackup(int waitMilliseconds);
    // Opens the backup read-only.
    bool openBackup();
    // Opens the temporary file beside the library that becomes the new library.
    bool createReplacement();

    // Gives the replacement the library's owner, group and mode, syncs it, renames
    // it over the library and removes the backup, if one was made (slide library
    // changes make none): Done. Any failure: abandon().
    ChangeCode finish();
    // Drops the replacement; removes the backup when the library is still the file
    // that was backed up (why is returned), keeps it otherwise (BackupKept).
    ChangeCode abandon(ChangeCode why);

    // Where the change stopped; every step above records its own failure here.
    ChangeStatus* failure() { return &m_failure; }
    const QString& canonicalPath() const { return m_canonicalPath; }
    QFile& library() { return m_library; }
    QFile& backup() { return m_backup; }
    QIODevice& replacement() { return m_replacement.file(); }

private:
    bool libraryIsStillLockedFile() const;
    bool backupIsCopyOfLibrary(int descriptor);
    bool isOwnLeftover(int descriptor);
    ChangeCode linkBackup();
    void removeBackup();

    ChangeStatus m_failure;
    LibraryLock m_lock;
    QString m_canonicalPath;
    QString m_backupPath;
    qint64 m_librarySize = 0;
    bool m_backupMade = false;
    int m_backupLock = -1;   // the backup's descriptor, flock held, while it stands
    int m_backupSlot = -1;   // its slot among the files removed on a signal
    QFile m_library;
    QFile m_backup;
    FileReplacement m_replacement;

public:
    ~LibraryChange();
};

// ---- the reasons of changes (ChangeReason.cpp) -----------------------------------
// Every text is looked up in the translation context "dozuvoze", the tool's.

// What the reasons of a change name, as the caller gave it.
struct ChangeSubject
{
    QString library;
    QString source;            // add, replace
    bool slideLibrary = false; // its size limit and refusals are told otherwise
};

// The status a change returns: result is its code; the reason for the code and
// step unless the place that found the fault gave one already; the file the
// reason is about. A change that was made has neither, nor a step.
ChangeStatus finishStatus(ChangeCode result, ChangeStatus status, const ChangeSubject& subject);

// Reasons made where their facts are known. existing is the stored name of the
// entry that holds the name asked for; nearly the name of one that differs from
// the one looked for in letter case only (empty when none).
QString nameTakenReason(const QString& existing, const QString& asked);
QString noSuchEntryReason(const QString& name, const QString& nearly);
QString noSuchSlideReason(const QString& name);
// The backup path names the library itself: its own name (suffix bak) or another
// one (a hard link).
QString backupIsLibraryReason(const QString& backupPath, const QString& canonicalPath);
// The stored name of the first entry that name finds ignoring letter case, as the
// readers find it in the open library; empty when none.
QString nameIgnoringCase(QFile& library, const QString& name);
// Records that the header keeps the writers from changing an image library, and
// why; returns false, for the caller to return.
bool refuseHeader(ChangeStatus* failure, const ImageLibHeader& header);
// Why the arguments of a change are refused: an empty path, an empty name, a
// name with a NUL or one that cannot be stored (nameStorable), a type above 2;
// empty when none is.
QString argumentsReason(const QString& libraryPath, const QString& name, bool nameStorable, bool slideLibrary,
                        unsigned short entryType = 0);

} // namespace imagelib
} // namespace dz

#endif
