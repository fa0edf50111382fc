#ifndef DOZUVOZE_DZFILEREPLACEMENT_H
#define DOZUVOZE_DZFILEREPLACEMENT_H

// Extension: how a file is replaced by a new one, shared by the image library
// writers and by programs built on the library (the dozuvoze tool):
//   - the new content goes to a temporary file beside the target: where the
//     system allows (Linux, O_TMPFILE) an unnamed one that only gets a name once
//     it is whole, so that no stop (SIGTERM, SIGKILL) leaves it behind; else one
//     named ".NAME.XXXXXX.tmp", created exclusively;
//   - a replaced file's mode is kept, and its owner and group where the writer
//     may give them away;
//   - content that cannot be made again is synced before the rename;
//   - the rename puts the whole file in place at once; a failure before it leaves
//     the target as it was and removes the temporary file.
// The temporary files of every running replacement (and any other file a writer
// registers) are listed in a table that removeRegisteredFiles() empties without
// allocating or locking, so that a signal handler may call it: a program that is
// stopped by SIGINT, SIGTERM or SIGHUP leaves none of them behind.
// removeRegisteredFilesOnSignals() installs such handlers; the library itself
// never installs one.

#include "DoZuvozeExport.h"

#include <QFile>
#include <QString>

namespace dz {

// A QFile whose failed writes give the system's error text: after a write that
// stored part of its bytes, QFile itself says only "Unknown error".
class DOZUVOZE_EXPORT SystemErrorFile : public QFile
{
protected:
    // QFile's write, with the system's error text when it fails.
    qint64 writeData(const char* data, qint64 length) override;
};

// Adds path to the table of files removed on a signal; the slot to give back,
// -1 when the table is full (the file is then only not cleaned up on a signal).
DOZUVOZE_EXPORT int registerRemovableFile(const QString& path);
// Takes the slot's file out of the table (it was renamed, removed or kept).
DOZUVOZE_EXPORT void unregisterRemovableFile(int slot);
// Removes every file in the table, then the directories in it (emptied by then).
// Async-signal-safe.
DOZUVOZE_EXPORT void removeRegisteredFiles();
// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the registered
// files and then end the process by the same signal, as it would have ended.
DOZUVOZE_EXPORT void removeRegisteredFilesOnSignals();

// While it lives, SIGINT, SIGTERM and SIGHUP wait (on this thread): a file
// created and registered meanwhile is never left unregistered by a signal.
class DOZUVOZE_EXPORT SignalsHeld
{
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    alignas(8) unsigned char m_previous[256];
};

// True when a and b name the same file (through links, however spelt): what a
// writer checks before it would write over its own input.
DOZUVOZE_EXPORT bool isSameFile(const QString& a, const QString& b);
// The same for two open files.
DOZUVOZE_EXPORT bool isSameOpenFile(int descriptorA, int descriptorB);

// Where a library's backup lives while it is changed: the library's real path
// (links resolved; for a library that is gone, its directory's) with its suffix
// (after the last dot) replaced by "bak"; a name without a suffix gets "bak"
// appended.
DOZUVOZE_EXPORT QString backupPathFor(const QString& libraryPath);

// A new file that replaces target (or is created there) once it is complete.
class DOZUVOZE_EXPORT FileReplacement
{
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file beside target, open for writing (and reading).
    // target is used as given: the caller decides what a link means. A file that
    // replaces one is private until it is given the old one's mode; a new one
    // gets the usual mode (the umask applies). False with errno set when no file
    // can be made there.
    bool open(const QString& target, bool replacesFile);
    // The temporary file, to write into.
    SystemErrorFile& file() { return m_file; }
    // The temporary file's name; empty while it has none (an unnamed file).
    const QString& temporaryPath() const { return m_temporaryPath; }
    // Gives the file written so far the name path as well, which never replaces
    // what stands there (EEXIST then); the file stays open and the replacement
    // goes on. False with errno set.
    bool linkWithoutReplacing(const QString& path);
    // A new descriptor that reads what was written, from its start, for the caller
    // to close; after finishWriting() until putInPlace() or cancel(). -1 with errno.
    int openWritten() const;

    // Gives the temporary file the mode of the file described by descriptor (and
    // its owner and group where permitted). False with errno set.
    bool takeOverOwnerAndMode(int descriptor);
    bool takeOverOwnerAndMode(const QString& path); // of the file at path
    // Flushes, checks that everything reached the file, syncs when sync is set,
    // closes it and renames it over the target. False with errno set (0 where no
    // call failed: a short write); the temporary file is removed then.
    bool commit(bool sync);
    // The two halves of commit(), for writers that do something in between:
    // finishWriting() flushes, checks, syncs and closes; putInPlace() renames
    // (an unnamed file is linked to the target where nothing stands there, else
    // to a temporary name renamed over it).
    bool finishWriting(bool sync);
    bool putInPlace();
    // Closes and removes the temporary file.
    void cancel();

private:
    QString m_target;
    QString m_temporaryPath;
    SystemErrorFile m_file;
    int m_slot = -1;
    int m_unnamed = -1; // an unnamed file's own descriptor, kept open until it is linked

    bool openUnnamed(const QString& directory, unsigned int mode);
    bool linkUnnamed(const QByteArray& path) const;
    bool createNamed(const QString& stem, unsigned int mode);
    bool renameIntoPlace(const QByteArray& target);
};

} // namespace dz

#endif
