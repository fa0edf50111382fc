#ifndef DOZUVOZE_TOOL_TOOLSUPPORT_H
#define DOZUVOZE_TOOL_TOOLSUPPORT_H

// What every command of the tool shares: its one-line error reports, the command
// line parsing, option values, and the safe writing of output files.

#include <QColor>
#include <QCommandLineParser>
#include <QSize>
#include <QString>
#include <QStringList>

class QIODevice;
class QImage;
class QSaveFile;

namespace dztool {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kMaxImageSide = 32768;
constexpr qint64 kMaxImagePixels = qint64(1) << 28;

// Standard output, one line.
void printLine(const QString& line);
// "dozuvoze: <subject>: <reason>" on standard error; returns kExitFailure.
int fail(const QString& subject, const QString& reason);
// "dozuvoze: <reason>" on standard error; returns kExitUsage.
int usageError(const QString& reason);
// Writes text to standard error as it stands (progress display).
void printProgress(const QString& text);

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
    QString m_command;
    QString m_synopsis;
    QCommandLineParser m_parser;
};

// WIDTHxHEIGHT, each 1 to kMaxImageSide, at most kMaxImagePixels in all.
bool parseSize(const QString& text, QSize* size);
bool sizeFits(const QSize& size);
// A colour name or #rgb / #rrggbb / #aarrggbb.
bool parseColour(const QString& text, QColor* colour);

// The image format QImageWriter writes for the path's suffix, or empty.
QByteArray imageFormatFor(const QString& path);
QString supportedImageSuffixes();

// Output files go through QSaveFile: on any failure the target is left as it
// was and no partial file remains. error receives the reason.
bool saveImage(const QImage& image, const QString& path, const QByteArray& format, QString* error);
bool saveBytes(const QByteArray& bytes, const QString& path, QString* error);
// Puts a QSaveFile's content in place. Qt 5's commit() would rename a file whose
// last flush failed, so the flush and the size on disk are checked first.
bool commitOutput(QSaveFile* file, QString* error);
// Copies length bytes from offset of source into target in bounded chunks.
bool copyRange(QIODevice* source, qint64 offset, qint64 length, QIODevice* target, QString* error);

// Why path cannot be read: "no such file", "is a directory", "cannot open: ...",
// or empty when it opens for reading.
QString readProblem(const QString& path);

// The backup file the image library writers use beside a library: its canonical
// path without as many characters as the given file name's suffix has, plus "bak".
QString backupPathFor(const QString& libraryPath);

// The search path of the library's ".slb" fallback: the given directories first,
// then those of DOZUVOZE_SEARCH_PATH (separated by ':').
void applySearchPath(const QStringList& directories);
// The file a library lookup reads for path: path itself when it opens, otherwise
// what the ".slb" fallback finds (empty when nothing).
QString resolveLibraryPath(const QString& path);
// Why resolveLibraryPath found nothing for path.
QString libraryNotFoundReason(const QString& path);

// The library's translation for the system locale, when one is installed beside
// the tool or in the build tree.
void loadLibraryTranslation();

} // namespace dztool

#endif
