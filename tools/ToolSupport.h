#ifndef DOZUVOZE_TOOL_TOOLSUPPORT_H
#define DOZUVOZE_TOOL_TOOLSUPPORT_H

// What every command of the tool shares: its one-line error reports, the command
// line parsing, option values, and the safe writing of output files.

#include "DzFileReplacement.h"

#include <QColor>
#include <QCommandLineParser>
#include <QFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QIODevice;
class QImage;

namespace dz {
class LibraryLock;
}

namespace dztool {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kMaxImageSide = 32768;
constexpr qint64 kMaxImagePixels = qint64(1) << 28;

// The system's text for an errno value ("No space left on device"), in the
// language of the locale.
QString systemErrorText(int error);

// Standard output, one line.
void printLine(const QString& line);
// At the end of the tool: a write to standard output that failed (a full disk, a
// closed device) is reported in one line and makes the exit code kExitFailure,
// as does a failed write to standard error. Returns the exit code to end with.
int finishStandardStreams(int exitCode);
// "dozuvoze: <subject>: <reason>" on standard error; returns kExitFailure.
int fail(const QString& subject, const QString& reason);
// "dozuvoze: <subject>: warning: <text>" on standard error; the exit code stays.
void warn(const QString& subject, const QString& text);
// "dozuvoze: <reason>" on standard error; returns kExitUsage.
int usageError(const QString& reason);
// Writes text to standard error as it stands (progress display).
void printProgress(const QString& text);

// While one lives, the calls above made on its thread are collected in it instead
// of being written (progress is dropped), so that a program running a command's
// work in-process (the Python module) gets the reasons as the tool states them.
class ToolReportCapture
{
public:
    struct Line
    {
        QString subject; // the file a line names; empty for a usage error
        QString text;    // the reason or warning, as said after "<subject>: "
    };
    ToolReportCapture();
    ~ToolReportCapture();
    ToolReportCapture(const ToolReportCapture&) = delete;
    ToolReportCapture& operator=(const ToolReportCapture&) = delete;

    QVector<Line> failures; // fail() and usageError()
    QVector<Line> warnings;
    QStringList output;     // printLine()

private:
    ToolReportCapture* m_previous;
};

// Command line of one command. parse() returns -1 when the command goes on,
// otherwise the exit code: 0 after --help, kExitUsage on a usage error.
// "COMMAND --options" and "COMMAND --arguments" alone print the command's option
// spellings ("-o OUT", "--output OUT", "--create") and its arguments' names, one
// per line, for shell completion and the manual page.
class CommandParser
{
public:
    CommandParser(const QString& command, const QString& synopsis, const QString& description);
    QCommandLineParser& parser() { return m_parser; }
    int parse(const QStringList& arguments, int minPositional, int maxPositional);
    QStringList positional() const { return m_parser.positionalArguments(); }

private:
    QString parseErrorText() const;

    QString m_command;
    QString m_synopsis;
    QCommandLineParser m_parser;
    QStringList m_arguments;
};

// WIDTHxHEIGHT, each 1 to kMaxImageSide, at most kMaxImagePixels in all.
bool parseSize(const QString& text, QSize* size);
bool sizeFits(const QSize& size);
// A colour name or #rgb / #rrggbb / #aarrggbb.
bool parseColour(const QString& text, QColor* colour);

// The image format QImageWriter writes for the path's suffix, or empty.
QByteArray imageFormatFor(const QString& path);
// Whether QImageWriter writes the format (lower-case name, such as "png").
bool imageFormatWritable(const QByteArray& format);
// Whether Qt Gui writes the format (lower-case name) itself, without a plugin.
bool imageFormatIsBuiltIn(const QByteArray& format);
QString supportedImageSuffixes();

// A QFile whose failed writes give the system's error text (DzFileReplacement.h).
using SystemErrorFile = dz::SystemErrorFile;
using dz::backupPathFor;
using dz::isSameFile;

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
    enum class Kind { StandardOutput, Special, File, Link };
    QString problemWith(const QStringList& inputs, const QVector<FileIdentity>* identities);
    bool createTemporaryBeside(QString* error);
    bool openSpecial(QString* error);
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
    SystemErrorFile m_file;          // standard output or a device
    dz::FileReplacement m_replacement; // the new file beside a regular target or a link
    int m_throughDescriptor = -1; // a link's file, open for writing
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

// Takes the lock under which a library file is changed (see LibraryChange.h): on
// the file, or on its directory while there is none. Empty when it is held,
// otherwise the reason; a path that names a device or the like needs no lock.
QString lockForChange(dz::LibraryLock* lock, const QString& path);
// The reason given when another process kept a library locked for the whole wait.
QString busyReason();

// A picture or bytes written to an output target; error receives the reason,
// for a failed write the system's ("cannot write: No space left on device").
// quality is QImageWriter's (-1: the format's default).
bool saveImage(const QImage& image, OutputTarget* target, const QByteArray& format, QString* error, int quality = -1);
bool saveBytes(const QByteArray& bytes, OutputTarget* target, QString* error);
// Copies length bytes from offset of source into target in bounded chunks;
// targetFailed tells whether the failure was the target's (a write) or the source's.
bool copyRange(QIODevice* source, qint64 offset, qint64 length, QIODevice* target, QString* error,
               bool* targetFailed = nullptr);

// Copies an input to its end (size bytes of a regular file, or a stream until it
// ends), in bounded chunks; more than limit bytes are refused ("too large").
// *copied tells how many bytes went; targetFailed as for copyRange.
bool copyStream(QIODevice* source, qint64 size, qint64 limit, QIODevice* target, qint64* copied, QString* error,
                bool* targetFailed);

// Why path cannot be read: "no such file", "is a directory", "cannot open: ...",
// or empty when it opens for reading.
QString readProblem(const QString& path);

// The file a reading command reads for path. A regular file (or anything that
// is not there) is path itself. A stream (a pipe, a FIFO, a device, standard
// input as "-") is read once, into a private copy that lives until the tool
// ends, and the copy's path is returned: the commands read their inputs more
// than once. Its first bytes are looked at before it is read on: a slide is read
// to at most 2 GiB, a library to what its format can hold, anything else only as
// far as the bytes that tell it is neither. Empty with *error set when reading
// failed. Messages that name the copy name path instead (fail, warn, shownPath).
QString readablePath(const QString& path, QString* error);
// The name to show for a path: the input it is a copy of, or path itself.
QString shownPath(const QString& path);

// Opens an input once, for reading: "-" is standard input, anything else the file
// named (a FIFO waits here for its writer). Empty when open, else the reason.
QString openInput(const QString& path, QFile* file);
// The size of an open regular file, or -1 for a stream (a pipe, a FIFO, a
// terminal, a device such as /dev/zero), whose length is known only at its end.
qint64 regularFileSize(const QFile& file);

// One search rule for every command that reads a library:
//  1. the path itself, when it opens;
//  2. otherwise NAME.slb and then NAME.SLB, where NAME is the path without a
//     suffix "slb" in any letter case (so that "symbols.slb" is looked for as
//     symbols.slb, never as symbols.slb.slb; a path spelt "Symbols.Slb" is looked
//     for in that spelling first): where the path points, then below each
//     directory of the search path in order (an absolute path by its file name).
// The search path: the directories given with --search-path, in their order, then
// those of DOZUVOZE_SEARCH_PATH (separated by ':'). applySearchPath sets it, also
// for the library's own ".slb" fallback.
void applySearchPath(const QStringList& directories);
// The file a command reads for path by the rule above; empty when nothing opens.
QString resolveLibraryPath(const QString& path);
// Why resolveLibraryPath found nothing for path: the reason path does not open,
// and the names that were looked for.
QString libraryNotFoundReason(const QString& path);
// The --search-path DIR option, with the same text for every command.
QCommandLineOption searchPathOption();

// Loads the translation of the tool's and the library's texts for the locale
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), from beside the installed tool or the
// build tree. Without one for the locale, the English plural forms.
void loadTranslations();

} // namespace dztool

#endif
