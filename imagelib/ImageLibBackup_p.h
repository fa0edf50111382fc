#ifndef DOZUVOZE_IMAGELIBBACKUP_P_H
#define DOZUVOZE_IMAGELIBBACKUP_P_H

// What the two image library writers share: the lock, the library's canonical
// path, the backup beside it made with exclusive creation, the new library built
// in a temporary file and renamed into place, and the bounded copy of file
// content. DzLibraryChange.h tells the whole protocol.
//
// The library file itself is only read: until the rename it stays exactly as it
// was, so a failure needs no copy back. The backup goes only when the library is
// known to be whole: replaced by the new one, or still the very file that was
// backed up. Everything goes by the canonical path, so a symbolic link given as
// the library path stays a link to the changed file.

#include "DzFileReplacement.h"
#include "DzLibraryChange.h"

#include <QFile>
#include <QString>

namespace dz {
namespace imagelib {

// Bytes moved per read and write when file content is copied.
constexpr qint64 kCopyChunkSize = qint64(1) << 20;

using Step = ChangeFailure::Step;

// Records where a change stopped and the errno that the failing call left; only
// the first failure of a change counts. Returns false, for the caller to return.
bool failAt(ChangeFailure* failure, Step step, int systemError);

// Reads exactly length bytes; a short read is recorded as step (with the errno of
// a failing read, 0 at an early end of the file).
bool readExactly(QIODevice& from, char* bytes, qint64 length, ChangeFailure* failure, Step step);
// Writes all of length bytes; a short write is recorded as step.
bool writeExactly(QIODevice& to, const char* bytes, qint64 length, ChangeFailure* failure, Step step);

// Copies exactly count bytes from the current position of from to the current
// position of to, at most kCopyChunkSize at a time. False on a short read
// (recorded as readStep) or write (writeStep).
bool copyBytes(QIODevice& from, QIODevice& to, qint64 count, ChangeFailure* failure, Step readStep, Step writeStep);

class LibraryChange
{
public:
    LibraryChange() = default;
    LibraryChange(const LibraryChange&) = delete;
    LibraryChange& operator=(const LibraryChange&) = delete;

    // The library must exist and open for reading and writing. Finds the canonical
    // and the backup path and locks the library; on Done the library is open for
    // reading at offset 0 and stays locked until this object goes.
    ChangeResult openLibrary(const QString& libraryPath, int waitMilliseconds);

    // Copies the library to the backup path. The copy is made under another name,
    // locked (flock) and only then linked to the backup path, which never
    // overwrites: a backup appears whole and locked by the change that made it. A
    // backup that stands there already is
    //  - locked: another change, of a library whose backup has the same name, is
    //    running; waited for like the library's lock (BackupInUse after the wait);
    //  - unlocked and byte for byte the library: left by a change that stopped
    //    before it replaced anything, so the library is whole; it is removed;
    //  - anything else: BackupStands.
    ChangeResult makeBackup(int waitMilliseconds);
    // Opens the backup read-only.
    bool openBackup();
    // Opens the temporary file beside the library that becomes the new library.
    bool createReplacement();

    // Gives the replacement the library's owner, group and mode, syncs it, renames
    // it over the library and removes the backup, if one was made (slide library
    // changes make none): Done. Any failure: abandon().
    ChangeResult finish();
    // Drops the replacement; removes the backup when the library is still the file
    // that was backed up (why is returned), keeps it otherwise (BackupKept).
    ChangeResult abandon(ChangeResult why);

    // Where the change stopped; every step above records its own failure here.
    ChangeFailure* failure() { return &m_failure; }
    const QString& canonicalPath() const { return m_canonicalPath; }
    QFile& library() { return m_library; }
    QFile& backup() { return m_backup; }
    QIODevice& replacement() { return m_replacement.file(); }

private:
    bool libraryIsStillLockedFile() const;
    bool backupIsCopyOfLibrary(int descriptor);
    ChangeResult linkBackup();
    void removeBackup();

    ChangeFailure m_failure;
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

} // namespace imagelib
} // namespace dz

#endif
