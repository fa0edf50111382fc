#ifndef DOZUVOZE_IMAGELIBBACKUP_P_H
#define DOZUVOZE_IMAGELIBBACKUP_P_H

// What the two image library writers share: the library's canonical path, the
// backup beside it, the backup copy that never overwrites, the restore, and the
// bounded copy of file content.
//
// The backup is the only copy of the old content while a change runs, so it is
// removed only when the library is known to be whole again: after the rewritten
// library was flushed and closed without error, or after the restore copied the
// backup back. Everything goes by the canonical path, so a symbolic link given
// as the library path stays a link to the changed (or restored) file.

#include <QFile>
#include <QString>

namespace dz {
namespace imagelib {

// Bytes moved per read and write when file content is copied.
constexpr qint64 kCopyChunkSize = qint64(1) << 20;

// The backup path of a library whose canonical path is given: the file name's
// suffix (after its last dot) replaced by "bak"; a name without a suffix gets
// "bak" appended. A library whose suffix is already "bak" is its own backup path.
QString backupPathFor(const QString& canonicalPath);

// Copies exactly count bytes from the current position of from to the current
// position of to, at most kCopyChunkSize at a time. False on a short read or write.
bool copyBytes(QIODevice& from, QIODevice& to, qint64 count);

class LibraryChange
{
public:
    LibraryChange() = default;
    LibraryChange(const LibraryChange&) = delete;
    LibraryChange& operator=(const LibraryChange&) = delete;

    // The library must exist and open for reading and writing; finds the canonical
    // and the backup path. On true the library is open for reading and writing.
    bool openLibrary(const QString& libraryPath);

    // Copies the library to the backup path, which fails when anything stands
    // there. Closes the library.
    bool makeBackup();
    // Opens the backup read-only.
    bool openBackup();
    // Opens the library again for reading and writing, without truncating it.
    bool reopenLibrary();
    // Removes the library and creates it anew, empty, open for writing only.
    bool recreateLibrary();

    // Puts the backup's content back at the canonical path and removes the backup,
    // unless the copy back failed: then the backup stays as the one good copy.
    // Always 0, the writers' failure result.
    int restore();
    // Flushes and closes the rewritten library and removes the backup: 1. A failed
    // flush or close restores instead: 0.
    int finish();

    const QString& canonicalPath() const { return m_canonicalPath; }
    QFile& library() { return m_library; }
    QFile& backup() { return m_backup; }

private:
    QString m_canonicalPath;
    QString m_backupPath;
    QFile m_library;
    QFile m_backup;
};

} // namespace imagelib
} // namespace dz

#endif
