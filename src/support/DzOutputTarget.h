#ifndef DOZUVOZE_DZOUTPUTTARGET_H
#define DOZUVOZE_DZOUTPUTTARGET_H

// Internal helper (dozuvoze-support; not exported): where a file is written and
// how, with the rules the library's changes of libraries at a path (a new
// library, one made anew by create) and the tool's outputs share.

#include "DzFileReplacement.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

namespace dz {

class LibraryLock;

// Which file an open descriptor is, as fstat tells it.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};
FileIdentity identityOf(int descriptor);
// The same for the file a path names (through links); empty when there is none.
FileIdentity identityOfPath(const QString& path);

// Where a command writes, with the rules every command shares:
//  - "-" is standard output (for commands that allow it);
//  - a device, FIFO or other file that is not a regular one is opened and written
//    into, as a shell redirection would, and never replaced;
//  - a regular file, or none yet, is written as a temporary file beside it, which
//    is renamed into place once complete, so that a failure leaves the old file
//    as it was; the new file takes over the old one's mode, and its owner and
//    group where the user may give them (a hard link to the old file keeps the
//    old content);
//  - a symbolic link is never resolved and renamed over: it is opened, so the
//    kernel's rules for links apply, and its file written into once the new
//    content is complete; one of another user in a sticky folder that everyone
//    may write is refused, as the kernel refuses it;
//  - what the target is, is decided at the first look (problem()): a link that
//    appears there later is never followed but renamed over like a file, and a
//    device, FIFO or file written into is opened without following links and
//    refused when it is no longer the file first seen;
//  - every temporary file is registered for removal on SIGINT, SIGTERM, SIGHUP;
//  - a target that is one of the command's inputs (the same file, however it is
//    spelt or linked), a directory, a socket, or that the user may not write is
//    refused before anything is written.
class OutputTarget
{
public:
    enum class Content
    {
        Remakeable, // a picture or an extracted entry: made again if lost
        Library,    // synced before it replaces anything
    };

    OutputTarget(const QString& path, Content content, bool dashIsStandardOutput = true);
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    const QString& path() const { return m_path; }
    bool isStandardOutput() const { return m_kind == Kind::StandardOutput; }
    // True when a regular file (or none) is written, directly or through a
    // symbolic link: what a library lock guards.
    bool replacesFile() const { return m_kind == Kind::File || m_kind == Kind::Link; }
    // An existing regular file is then written into from its start instead of
    // being replaced (thumbnail: its caller reads the file it keeps open). Asked
    // before the first look. The content is gathered and written at commit, at
    // once, under an exclusive flock on the file, and only where it differs from
    // what the file holds: two runs into one file take turns, and a complete
    // picture there is never cut short by another run. A file that went away
    // since the look is made anew as a new file.
    void writeIntoExistingFile() { m_writeInto = true; }

    // Why nothing may be written: empty when writing may go ahead. Looks at the
    // target afresh each time, so it is asked again after waiting for a lock.
    QString problem(const QStringList& inputs);
    // The same for inputs that are open already: identities[i] is what fstat said
    // of inputs[i], so that no input is looked up again.
    QString problem(const QStringList& inputs, const QVector<FileIdentity>& identities);

    // Written as a stream: open(), write into the device, commit() or cancel().
    QIODevice* open(QString* error);
    bool commit(QString* error);
    void cancel();

private:
    // Into: an existing regular file written into (writeIntoExistingFile()).
    enum class Kind { StandardOutput, Special, Into, File, Link };
    QString problemWith(const QStringList& inputs, const QVector<FileIdentity>* identities);
    bool createTemporaryBeside(QString* error);
    bool openSpecial(QString* error);
    // The end of writing into an existing file: the gathered content in place.
    bool writeInto(QString* error);
    // The descriptor opened on the target is the file the last look saw, reached
    // through the link that look saw, if any.
    bool isFileSeen(int descriptor) const;
    // The mode and owner of the regular file the last look saw, taken over by the
    // new file; nothing when it is no longer there as that file.
    bool takeOverFromFileSeen();
    // A symbolic link to a regular file: opened (the kernel follows it) and written
    // into once the new content is complete in the temporary file.
    bool openThrough(QString* error);
    bool writeThrough(QString* error);
    // The end of a commit: a file written whole put in place of the target (a
    // regular one), or everything undone when it was not.
    bool finishCommit(bool written, QString* error);

    QString m_path;
    Content m_content;
    Kind m_kind = Kind::File;
    QString m_finalPath;        // a regular target with its links resolved
    bool m_targetExists = false;
    bool m_writeInto = false;
    bool m_looked = false;      // the first look was made
    bool m_sawLink = false;     // ... and found a symbolic link (m_link)
    FileIdentity m_link;
    FileIdentity m_seen;        // the existing target at the last look (through a link)
    SystemErrorFile m_file;          // standard output or a device
    FileReplacement m_replacement; // the new file beside a regular target or a link
    int m_throughDescriptor = -1; // a link's file, open for writing
    int m_intoDescriptor = -1;    // an existing file written into, open for reading and writing
    QBuffer m_gathered;           // ... and what goes into it
    bool m_committed = false;
};

// Why a symbolic link is not followed: one of another user in a sticky folder
// that everyone may write, as the kernel's protection of such links refuses it.
// Empty for anything else.
QString foreignLinkProblem(const QString& path);
// Why the user may not write path, an existing file: "is not writable: ...", or
// empty. Every command asks this of a file it would change.
QString notWritableReason(const QString& path);
// Why a regular file at path cannot be replaced by a new one: it is not
// writable, or no file can be made in its directory; empty when it can.
QString replaceProblem(const QString& path);

// Takes the lock under which a library file is changed (see DzLibraryChange.h): on
// the file, or on its directory while there is none. Empty when it is held,
// otherwise the reason; a path that names a device or the like needs no lock.
QString lockForChange(LibraryLock* lock, const QString& path);
// The reason given when another process kept a library locked for the whole wait.
QString busyReason();

} // namespace dz

#endif
