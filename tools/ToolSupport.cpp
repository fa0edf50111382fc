/*
 * Carries a tool command from its arguments to its result: parsing options, finding inputs,
 * writing outputs and reporting errors. An output passes through OutputTarget in a fixed order:
 * problem() classifies the path, open() gives a device, and commit() or cancel() ends it, with
 * regular files built beside the target first. Messages go to the standard streams or, while a
 * ToolReportCapture lives on the thread, into that capture. Input streams are copied once to
 * temporary files, and the list of copies also lets messages name the original. Failed writes to
 * the standard streams are remembered until finishStandardStreams() turns them into the exit code.
 */
#include "ToolSupport.h"

#include "ToolApplication.h"
#include "ToolText.h"
#include "LibraryInspect.h"
#include "SlideRecord.h"

#include "KtKernel.h"
#include "LibraryChange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dztool {
namespace {

// A library's data on the storage itself: fdatasync on Linux; on Apple systems
// fsync stops at the drive's cache, and F_FULLFSYNC (where the file system has
// it) goes through.
bool syncToStorage(int descriptor)
{
#if defined(__APPLE__)
    // A file system that refuses F_FULLFSYNC still gets the plain fsync, so this fails only when
    // both do.
    return ::fcntl(descriptor, F_FULLFSYNC) == 0 || ::fsync(descriptor) == 0;
#elif defined(__linux__)
    return ::fdatasync(descriptor) == 0;
#else
    return ::fsync(descriptor) == 0;
#endif
}

// One MiB per step bounds the memory a copy needs, whatever the file's length.
constexpr qint64 kCopyChunk = 1 << 20;

// The default argument is evaluated at each call, so a bare errnoText() reports errno as it stands
// there. Call it before anything else can change errno.
QString errnoText(int error = errno)
{
    return systemErrorText(error);
}

// The text of a failed operation on a file: the errno it left, or what Qt says
// where it left none.
QString fileErrorText(const QFileDevice& file, int error)
{
    return error != 0 ? systemErrorText(error) : file.errorString();
}

// System calls take bytes in the file system's encoding. The result is a temporary at its callers,
// so its constData() holds only within the same expression.
QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Follows symbolic links, so a link gives its target's status and a dangling link gives false. An
// empty path is refused without setting errno.
bool statOf(const QString& path, struct stat* status)
{
    return !path.isEmpty() && ::stat(encoded(path).constData(), status) == 0;
}

// Device and inode together identify a file, so hard links and different spellings of one path
// compare equal. An inode number alone may repeat on another device.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The first input that is the file described by status, or empty. Inputs with
// known identities are not looked up.
QString inputThatIs(const struct stat& status, const QStringList& inputs, const QVector<FileIdentity>* identities)
{
    const FileIdentity file{quint64(status.st_dev), quint64(status.st_ino)};
    for (int i = 0; i < inputs.size(); ++i) {
        // The identity list may be shorter than inputs; an input past its end is looked up by path
        // instead.
        if (identities && i < identities->size()) {
            if (identities->at(i) == file)
                return inputs.at(i);
            continue;
        }
        struct stat inputStatus;
        if (statOf(inputs.at(i), &inputStatus) && sameFile(status, inputStatus))
            return inputs.at(i);
    }
    return QString();
}

// Why no new file can be made in directory, or empty.
QString directoryProblem(const QString& directory)
{
    struct stat status;
    if (!statOf(directory, &status))
        return Text::tr("its directory %1 does not exist").arg(directory);
    if (!S_ISDIR(status.st_mode))
        return Text::tr("%1 is not a directory").arg(directory);
    // Making a file needs both write and search permission on the directory. AT_EACCESS tests the
    // effective user, by whom the later open is judged, where plain access() would test the real
    // one.
    if (::faccessat(AT_FDCWD, encoded(directory).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return Text::tr("no file can be made in its directory %1: %2").arg(directory, errnoText());
    return QString();
}

// Writes all of bytes to descriptor, going on after short writes.
bool writeAll(int descriptor, const char* bytes, qint64 length)
{
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, size_t(std::min(length, kCopyChunk)));
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure as well, because retrying it could loop without progress.
        if (written <= 0)
            return false;
        // A write may take fewer bytes than offered: of 10 bytes with 4 taken, 6 remain, starting
        // at offset 4.
        bytes += written;
        length -= written;
    }
    return true;
}

// Passes writes on to a device. After the first failure it keeps the device's
// reason and takes what follows without writing it: image writers then finish
// normally instead of reporting a failure of their own (libpng prints its own
// "libpng error" line), and the caller reports the system's reason once. Writers
// that seek (TIFF) seek the device.
class WriteFailureLatch : public QIODevice
{
public:
    explicit WriteFailureLatch(QIODevice* device) : m_device(device)
    {
        // Unbuffered, so each write reaches the device at once and a failure is kept when it
        // happens, not when the latch is closed.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    const QString& failure() const { return m_failure; }
    bool isSequential() const override { return m_device->isSequential(); }
    qint64 size() const override { return m_device->size(); }
    bool seek(qint64 position) override
    {
        // The base class keeps a position of its own, which has to move along with the device's.
        QIODevice::seek(position);
        if (m_failure.isEmpty() && !m_device->seek(position))
            m_failure = m_device->errorString();
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        // A short write counts as a failure too. The full length is reported in either case, so
        // only failure() tells the caller that data were lost.
        if (m_failure.isEmpty() && m_device->write(data, length) != length)
            m_failure = m_device->errorString();
        return length;
    }

private:
    QIODevice* m_device;
    QString m_failure;
};

// One stream for the process, so its buffer and error status are shared by printLine(), the help
// text and finishStandardStreams().
QTextStream& standardOutput()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& standardError()
{
    static QTextStream stream(stderr);
    return stream;
}

// Error lines are exactly one line, whatever the texts they quote hold.
QString oneLine(QString text)
{
    // These three become spaces before the loop, which would otherwise turn them into U+FFFD as
    // control characters. simplified() then joins runs of spaces, so two line feeds between words
    // leave one space.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // What a name quotes never reaches the terminal as a control: escape
    // sequences, direction overrides and line separators are shown as U+FFFD.
    for (QChar& character : text) {
        switch (character.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            character = QChar(QChar::ReplacementCharacter);
            break;
        default:
            break;
        }
    }
    return text.simplified();
}

// Breaks a text at spaces into lines of at most 79 characters, counting the space before a word:
// at length 70 a word of 8 still fits (70 + 1 + 8 = 79), while one of 9 starts a new line. A
// longer single word stays whole on a line of its own.
QString wrapped(const QString& text)
{
    constexpr int kWidth = 79;
    QString result;
    int lineLength = 0;
    for (const QString& word : text.split(QLatin1Char(0x20))) {
        if (lineLength > 0 && lineLength + 1 + word.size() > kWidth) {
            result += QLatin1Char('\n');
            lineLength = 0;
        } else if (lineLength > 0) {
            result += QLatin1Char(' ');
            ++lineLength;
        }
        result += word;
        lineLength += word.size();
    }
    return result;
}

// A text of QCommandLineParser's own, as Qt translates it (or not).
QString parserText(const char* source)
{
    return QCoreApplication::translate("QCommandLineParser", source);
}

// QCommandLineParser's help with the tool's own, translated headings: its first
// line ("Usage: ...") replaced by the command's synopsis.
QString commandHelp(const QCommandLineParser& parser, const QString& synopsis)
{
    QStringList lines = parser.helpText().split(QLatin1Char('\n'));
    // The headings are looked up in Qt's translation because helpText() prints them that way, and
    // the loop compares whole lines.
    const QString qtOptions = parserText("Options:");
    const QString qtArguments = parserText("Arguments:");
    for (QString& line : lines) {
        if (line == qtOptions)
            line = Text::tr("Options:");
        else if (line == qtArguments)
            line = Text::tr("Arguments:");
    }
    // An empty synopsis leaves Qt's usage line alone. That suits the hidden queries in parse(),
    // which read only the sections below it.
    if (!synopsis.isEmpty() && !lines.isEmpty())
        lines.first() = Text::tr("Usage: dozuvoze %1")
                            .arg(QString(synopsis).replace(QLatin1String("[options]"), Text::tr("[options]")));
    return lines.join(QLatin1Char('\n'));
}

// The names column of one section ("Options:", "Arguments:") of a command's help
// text: the lines that start with two spaces and a name; longer indents
// continue a description.
QStringList helpSectionNames(const QString& help, const QString& heading)
{
    QStringList names;
    bool inSection = false;
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        if (!inSection) {
            inSection = line == heading;
            continue;
        }
        if (line.trimmed().isEmpty())
            break;
        if (line.startsWith(QLatin1String("  ")) && line.size() > 2 && line.at(2) != QLatin1Char(' ')) {
            // Two spaces separate names from description: in "  -h, --help  Show" the gap is at
            // 12, so 10 characters are taken from index 2. Without a gap the rest of the line is
            // all names.
            const int gap = line.indexOf(QLatin1String("  "), 2);
            names << line.mid(2, gap < 0 ? -1 : gap - 2);
        }
    }
    return names;
}

// One line per spelling, followed by the value's name when it takes one:
// "-o, --output <OUT>" becomes "-o OUT" and "--output OUT".
QStringList optionSpellings(const QString& help)
{
    QStringList lines;
    for (const QString& names : helpSectionNames(help, Text::tr("Options:"))) {
        QString value;
        QString spellings = names;
        const int valueStart = names.indexOf(QLatin1String(" <"));
        if (valueStart >= 0 && names.endsWith(QLatin1Char('>'))) {
            // The 3 stands for the space and the two angle brackets: "-o, --output <OUT>" has 18
            // characters with the space at 12, so 18 - 12 - 3 = 3 characters are taken from index
            // 14.
            value = names.mid(valueStart + 2, names.size() - valueStart - 3);
            spellings = names.left(valueStart);
        }
        for (const QString& spelling : spellings.split(QLatin1String(", "), Qt::SkipEmptyParts))
            lines << (value.isEmpty() ? spelling : spelling + QLatin1Char(' ') + value);
    }
    return lines;
}

} // namespace

namespace {
// The innermost capture on this thread, or null when reports go to the standard streams. Being
// thread-local, a capture does not take the messages of other threads.
thread_local ToolReportCapture* t_capture = nullptr;

// The errno of the first write to standard output that failed; -1 while none did.
int g_standardOutputError = -1;
bool g_standardErrorFailed = false;

void noteStandardOutput()
{
    // The stream's status stays bad once a write has failed, so a later call would store an
    // unrelated errno; only the first is kept. Callers clear errno before writing, so a stored 0
    // means that the system gave no reason.
    if (g_standardOutputError < 0 && standardOutput().status() != QTextStream::Ok)
        g_standardOutputError = errno;
}

void noteStandardError()
{
    if (standardError().status() != QTextStream::Ok)
        g_standardErrorFailed = true;
}

} // namespace

// Captures nest: the new one remembers the one it replaces, and the destructor puts that back.
// They must therefore end in reverse order, on the thread that made them.
ToolReportCapture::ToolReportCapture() : m_previous(t_capture)
{
    t_capture = this;
}

ToolReportCapture::~ToolReportCapture()
{
    t_capture = m_previous;
}

// Flushes after each line, so that a failed write is noticed while errno still holds its reason.
void printLine(const QString& line)
{
    if (t_capture) {
        t_capture->output << line;
        return;
    }
    errno = 0;
    standardOutput() << line << '\n';
    standardOutput().flush();
    noteStandardOutput();
}

// To be called last, with the exit code the command wants. Lost output must not look like success:
// when standard output sits on a full disk, a 0 becomes kExitFailure.
int finishStandardStreams(int exitCode)
{
    errno = 0;
    standardOutput().flush();
    noteStandardOutput();
    // The C library has a buffer of its own below Qt's stream, so bytes the stream has accepted
    // can still fail here.
    if (g_standardOutputError < 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        g_standardOutputError = errno;
    if (g_standardOutputError >= 0) {
        standardError() << "dozuvoze: "
                        << oneLine(Text::tr("standard output: cannot write: %1")
                                       .arg(g_standardOutputError > 0 ? systemErrorText(g_standardOutputError)
                                                                      : Text::tr("the system gave no reason")))
                        << '\n';
        standardError().flush();
        exitCode = kExitFailure;
    }
    noteStandardError();
    if (g_standardErrorFailed || std::fflush(stderr) != 0 || std::ferror(stderr))
        exitCode = kExitFailure;
    return exitCode;
}

QString systemErrorText(int error)
{
    // strerror() answers in the locale's encoding, not necessarily in UTF-8.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Returns the exit code so that a command can end with "return fail(...)". Standard output is
// flushed first, which keeps earlier results ahead of the error when both go to one terminal.
int fail(const QString& subject, const QString& reason)
{
    standardOutput().flush();
    // A failure that does not repeat (an I/O error, say) leaves readProblem() nothing to name.
    const QString said = reason.trimmed().isEmpty() ? Text::tr("an input/output operation on it failed") : reason;
    if (t_capture) {
        t_capture->failures.append({subject, said});
        return kExitFailure;
    }
    // shownPath() turns the name of a temporary copy back into the stream the user named. A
    // capture gets the subject unchanged instead.
    standardError() << "dozuvoze: " << oneLine(shownPath(subject)) << ": " << oneLine(said) << '\n';
    standardError().flush();
    noteStandardError();
    return kExitFailure;
}

// Returns nothing, as a warning does not change the command's result. If writing it fails, though,
// noteStandardError() keeps that for finishStandardStreams().
void warn(const QString& subject, const QString& text)
{
    if (t_capture) {
        t_capture->warnings.append({subject, text});
        return;
    }
    standardOutput().flush();
    standardError() << "dozuvoze: " << oneLine(shownPath(subject)) << ": " << oneLine(Text::tr("warning: %1").arg(text)) << '\n';
    standardError().flush();
    noteStandardError();
}

// For a command line that cannot be used as given. There is no file to name, so a capture gets an
// empty subject, and the result is kExitUsage where fail() gives kExitFailure.
int usageError(const QString& reason)
{
    if (t_capture) {
        t_capture->failures.append({QString(), reason});
        return kExitUsage;
    }
    standardOutput().flush();
    standardError() << "dozuvoze: " << oneLine(reason) << '\n';
    standardError().flush();
    noteStandardError();
    return kExitUsage;
}

// The text goes out unfiltered, because progress displays send carriage returns and escape
// sequences that oneLine() would replace. A capture drops it.
void printProgress(const QString& text)
{
    if (t_capture)
        return;
    standardError() << text;
    standardError().flush();
}

CommandParser::CommandParser(const QString& command, const QString& synopsis, const QString& description)
    : m_command(command), m_synopsis(synopsis)
{
    m_parser.setApplicationDescription(wrapped(description));
    // Not addHelpOption(): that would also offer Qt's own options, which the
    // tool does not take.
    m_parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, Text::tr("Show this help.")));
}

// Returns -1 when the command should go on, otherwise the exit code to end with. A negative
// maxPositional sets no upper limit: create passes 2 and -1, for one library and at least one
// slide.
int CommandParser::parse(const QStringList& arguments, int minPositional, int maxPositional)
{
    // Hidden queries for shell completion and the manual page: the command's
    // options and its arguments' names, one per line.
    if (arguments == QStringList{QStringLiteral("--options")}) {
        for (const QString& line : optionSpellings(commandHelp(m_parser, QString())))
            printLine(line);
        return 0;
    }
    if (arguments == QStringList{QStringLiteral("--arguments")}) {
        for (const QString& name : helpSectionNames(commandHelp(m_parser, QString()), Text::tr("Arguments:")))
            printLine(name);
        return 0;
    }
    // QCommandLineParser takes the first string as the program's name and skips it, so without one
    // the first real argument would be lost.
    const QStringList withProgram = QStringList{QStringLiteral("dozuvoze")} + arguments;
    // Set before parsing, because parseErrorText() searches it for the argument as it was typed.
    m_arguments = arguments;
    if (!m_parser.parse(withProgram))
        return usageError(Text::tr("%1: %2 (see dozuvoze %1 --help)").arg(m_command, parseErrorText()));
    // Help comes before the argument counts are checked, so --help works with nothing else given.
    if (m_parser.isSet(QStringLiteral("help"))) {
        errno = 0;
        standardOutput() << commandHelp(m_parser, m_synopsis);
        standardOutput().flush();
        noteStandardOutput();
        return 0;
    }
    // An empty file name after -o can never be written: a usage error like a missing one.
    const QString output = QStringLiteral("output");
    const bool outputGiven = std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        return argument == QLatin1String("-o") || argument.startsWith(QLatin1String("--output"))
            || argument.startsWith(QLatin1String("-o"));
    });
    // The help text is searched first because isSet() makes Qt print a warning when a command has
    // not defined the option asked for.
    if (outputGiven && m_parser.helpText().contains(QLatin1String("--output")) && m_parser.isSet(output)
        && m_parser.value(output).isEmpty())
        return usageError(Text::tr("%1: -o needs a file name, not an empty one (see dozuvoze %1 --help)")
                              .arg(m_command));
    const int count = m_parser.positionalArguments().size();
    if (count < minPositional)
        return usageError(Text::tr("%1: missing arguments (see dozuvoze %1 --help)").arg(m_command));
    if (maxPositional >= 0 && count > maxPositional)
        return usageError(Text::tr("%1: too many arguments (see dozuvoze %1 --help)").arg(m_command));
    return -1;
}

// Useful only after the parser has failed. Unknown options are looked at first, then Qt's two
// sentences about values; an error that fits neither is passed on in Qt's words.
QString CommandParser::parseErrorText() const
{
    const QStringList unknown = m_parser.unknownOptionNames();
    // "-x.sld" is read as the short options x, ., s, l, d: it is named as given.
    if (unknown.size() > 1) {
        for (const QString& argument : m_arguments) {
            if (argument.size() > 2 && argument.startsWith(QLatin1Char('-')) && !argument.startsWith(QLatin1String("--"))
                && argument.mid(1).startsWith(unknown.first())) {
                return Text::tr("unknown option %1 (a file whose name starts with a dash can be given as ./%1)")
                    .arg(argument);
            }
        }
    }
    if (unknown.size() == 1)
        return Text::tr("unknown option %1").arg(unknown.first());
    if (!unknown.isEmpty())
        return Text::tr("unknown options %1").arg(unknown.join(QLatin1String(", ")));
    // The other errors name one option in a sentence of Qt's: its name is taken
    // out of that sentence and put into one of the tool's.
    const QString error = m_parser.errorText();
    const struct { const char* qtText; const char* toolText; } sentences[] = {
        {"Missing value after '%1'.", QT_TRANSLATE_NOOP("dozuvoze", "%1 needs a value")},
        {"Unexpected value after '%1'.", QT_TRANSLATE_NOOP("dozuvoze", "%1 takes no value")},
    };
    for (const auto& sentence : sentences) {
        // Splitting at %1 gives the text on both sides of the option: for "Missing value after
        // '-o'." the parts end and begin at the quotes, which leaves -o. The length test demands
        // at least one character between them.
        const QStringList around = parserText(sentence.qtText).split(QStringLiteral("%1"));
        if (around.size() == 2 && error.startsWith(around.at(0)) && error.endsWith(around.at(1))
            && error.size() > around.at(0).size() + around.at(1).size()) {
            const QString option = error.mid(around.at(0).size(), error.size() - around.at(0).size() - around.at(1).size());
            return Text::tr(sentence.toolText).arg(option);
        }
    }
    return error;
}

// Takes WIDTHxHEIGHT with a lower-case x, such as 640x480. "x480" fails because an empty part is
// no number, and "1x2x3" because it has three parts. A size outside the limits also gives false,
// but has been stored in size by then.
bool parseSize(const QString& text, QSize* size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts.at(0).toInt(&okWidth);
    const int height = parts.at(1).toInt(&okHeight);
    if (!okWidth || !okHeight)
        return false;
    *size = QSize(width, height);
    return sizeFits(*size);
}

bool sizeFits(const QSize& size)
{
    // The product is taken in 64 bits, as large sides would overflow an int: 50000 x 50000 is
    // 2500000000, above 2147483647.
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxImageSide
        && size.height() <= kMaxImageSide && qint64(size.width()) * size.height() <= kMaxImagePixels;
}

bool parseColour(const QString& text, QColor* colour)
{
    // Tested first because setNamedColor() prints a warning for a name it does not know. A refused
    // text leaves colour untouched.
    if (!QColor::isValidColor(text))
        return false;
    colour->setNamedColor(text);
    return colour->isValid();
}

bool imageFormatWritable(const QByteArray& format)
{
    // Qt's list of formats loads every image plugin to ask it.
    return imageFormatIsBuiltIn(format) || (!format.isEmpty() && QImageWriter::supportedImageFormats().contains(format));
}

// The last suffix decides, in upper or lower case: plan.old.PNG gives png. An empty result means
// there is no suffix or none that can be written.
QByteArray imageFormatFor(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return imageFormatWritable(suffix) ? suffix : QByteArray();
}

// The comparison is exact, so the format has to be in lower case, as imageFormatFor() passes it.
bool imageFormatIsBuiltIn(const QByteArray& format)
{
    static const char* const kBuiltIn[] = {"bmp", "pbm", "pgm", "png", "ppm", "xbm", "xpm"};
    for (const char* builtIn : kBuiltIn) {
        if (format == builtIn)
            return true;
    }
    return false;
}

QString supportedImageSuffixes()
{
    QStringList names;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        names << QString::fromLatin1(format);
    return names.join(QLatin1String(", "));
}

// Only the dash is decided here; other paths are classified by problem(). With
// dashIsStandardOutput false, a dash is an ordinary file name.
OutputTarget::OutputTarget(const QString& path, Content content, bool dashIsStandardOutput)
    : m_path(path), m_content(content)
{
    if (dashIsStandardOutput && path == QLatin1String("-"))
        m_kind = Kind::StandardOutput;
}

// A target that goes out of scope without a successful commit() is cancelled, so callers can
// return early on an error.
OutputTarget::~OutputTarget()
{
    if (!m_committed)
        cancel();
}

// Taken from an open descriptor, so it identifies the file actually opened, even if the path has
// since come to mean another one. A failed lookup gives a default FileIdentity.
FileIdentity identityOf(int descriptor)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return FileIdentity();
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

FileIdentity identityOfPath(const QString& path)
{
    struct stat status;
    if (!statOf(path, &status))
        return FileIdentity();
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

// Has to run before open(): besides finding reasons to refuse, it sets the kind, the final path
// and whether a file is replaced. It can be called again, as create does once it holds the lock,
// and then judges the path afresh.
QString OutputTarget::problem(const QStringList& inputs)
{
    return problemWith(inputs, nullptr);
}

QString OutputTarget::problem(const QStringList& inputs, const QVector<FileIdentity>& identities)
{
    return problemWith(inputs, &identities);
}

QString OutputTarget::problemWith(const QStringList& inputs, const QVector<FileIdentity>* identities)
{
    struct stat status;
    if (m_kind == Kind::StandardOutput) {
        // "cat a >> a" would read what it writes.
        if (::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
            const QString input = inputThatIs(status, inputs, identities);
            if (!input.isEmpty())
                return Text::tr("standard output is the input %1 itself").arg(input);
        }
        return QString();
    }

    m_finalPath.clear();
    m_targetExists = false;
    m_kind = Kind::File;
    if (m_path.isEmpty())
        return Text::tr("no file name given");
    struct stat linkStatus;
    // lstat() looks at the path itself, so a link is seen as a link. Only ENOENT means that a new
    // file may be made there; other errors, such as a directory that may not be searched, are
    // reported.
    if (::lstat(encoded(m_path).constData(), &linkStatus) != 0) {
        if (errno != ENOENT)
            return Text::tr("cannot look at it: %1").arg(errnoText());
        m_finalPath = QFileInfo(m_path).absoluteFilePath();
        return directoryProblem(QFileInfo(m_finalPath).absolutePath());
    }
    const bool isLink = S_ISLNK(linkStatus.st_mode);
    if (isLink) {
        const QString foreign = foreignLinkProblem(m_path);
        if (!foreign.isEmpty())
            return foreign;
    }
    if (!statOf(m_path, &status))
        return Text::tr("is a symbolic link to a missing file");
    if (S_ISDIR(status.st_mode))
        return Text::tr("is a directory");
    if (S_ISSOCK(status.st_mode))
        return Text::tr("is a socket, which cannot be written like a file");
    // Compared by identity, so an input reached through a link or under another spelling is found
    // as well.
    const QString input = inputThatIs(status, inputs, identities);
    if (!input.isEmpty())
        return input == m_path ? Text::tr("is also an input of this command; it is not written over")
                               : Text::tr("is the same file as the input %1; it is not written over").arg(input);
    m_targetExists = true;
    // Devices and FIFOs are written directly, because putting a file in their place would remove
    // the device itself. This test precedes the one for links, so a link to a device counts as the
    // device.
    if (!S_ISREG(status.st_mode)) {
        m_kind = Kind::Special;
        return notWritableReason(m_path);
    }
    if (isLink) {
        // Never resolved and renamed over: the link is opened, as the kernel allows
        // it, and its file written into once the new content is complete.
        m_kind = Kind::Link;
        m_finalPath = QFileInfo(m_path).absoluteFilePath();
        const QString notWritable = notWritableReason(m_path);
        return notWritable.isEmpty() ? directoryProblem(QFileInfo(m_finalPath).absolutePath()) : notWritable;
    }
    m_finalPath = QFileInfo(m_path).absoluteFilePath();
    return replaceProblem(m_finalPath);
}

// Relies on m_finalPath and m_targetExists as problem() left them.
bool OutputTarget::createTemporaryBeside(QString* error)
{
    // A new file gets the usual mode (the umask applies); one that replaces a file
    // is private until it has been given the old file's mode.
    if (m_replacement.open(m_finalPath, m_targetExists))
        return true;
    *error = errno == EEXIST ? Text::tr("cannot write: no free name for a file beside it")
                             : Text::tr("cannot write: cannot make a file beside it: %1").arg(errnoText());
    return false;
}

// O_NOCTTY keeps a terminal given as the target from becoming the controlling terminal, and
// O_CLOEXEC keeps the descriptor out of programs started later.
bool OutputTarget::openSpecial(QString* error)
{
    // As a shell redirection opens it; a FIFO waits here for its reader.
    const int descriptor = ::open(encoded(m_path).constData(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        *error = Text::tr("cannot write: %1").arg(errnoText());
        return false;
    }
    // m_file owns the descriptor from here on and closes it in commit() or cancel().
    m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    return true;
}

// Gives the device to write to, or null with the reason in error. For a file or a link that is the
// temporary file, so the target keeps its old content until commit().
QIODevice* OutputTarget::open(QString* error)
{
    // A reader that goes away is reported like any failed write, not by a signal.
    if (m_kind != Kind::File)
        std::signal(SIGPIPE, SIG_IGN);
    bool opened = false;
    switch (m_kind) {
    case Kind::StandardOutput:
        // The handle stays open when m_file closes, because finishStandardStreams() still flushes
        // standard output at the end.
        opened = m_file.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
        if (!opened)
            *error = Text::tr("cannot write to standard output: %1").arg(m_file.errorString());
        break;
    case Kind::Special:
        opened = openSpecial(error);
        break;
    case Kind::Link:
        // The kernel's rules for links apply here (fs.protected_symlinks), before any work.
        opened = openThrough(error) && createTemporaryBeside(error);
        break;
    case Kind::File:
        opened = createTemporaryBeside(error);
        break;
    }
    if (!opened)
        return nullptr;
    return m_kind == Kind::File || m_kind == Kind::Link ? static_cast<QIODevice*>(&m_replacement.file()) : &m_file;
}

// Ends the writing and tells whether the content arrived. Its returns all go through
// finishCommit(), which cancels on failure, so the caller need not.
bool OutputTarget::commit(QString* error)
{
    if (m_kind == Kind::File || m_kind == Kind::Link) {
        SystemErrorFile& file = m_replacement.file();
        // Closing forgets the text of a failed write: it is taken first.
        const QString earlierFailure
            = file.error() != QFileDevice::NoError ? file.errorString() : QString();
        // A link is left out, since the file behind it is written into and keeps its own owner and
        // mode. A new file has nothing to take over.
        if (m_kind == Kind::File && m_targetExists && !m_replacement.takeOverOwnerAndMode(m_finalPath)) {
            *error = errno == ENOENT
                ? Text::tr("cannot write: it went away: %1").arg(errnoText())
                : Text::tr("cannot write: cannot give the new file the old one's mode: %1").arg(errnoText());
            return finishCommit(false, error);
        }
        // Cleared so that a 0 afterwards means no system error was left; then the earlier write's
        // text is used, or else the file's own. A library behind a link is synced in
        // writeThrough() instead.
        errno = 0;
        // What reached the file, not what the buffer took; a library is synced.
        if (!m_replacement.finishWriting(m_kind == Kind::File && m_content == Content::Library)) {
            const int failure = errno;
            *error = Text::tr("cannot write: %1")
                         .arg(failure != 0 ? systemErrorText(failure)
                                           : earlierFailure.isEmpty() ? file.errorString() : earlierFailure);
            return finishCommit(false, error);
        }
        return finishCommit(true, error);
    }
    // Read before the flush, which can succeed although an earlier write has already lost data.
    const bool earlierWriteFailed = m_file.error() != QFileDevice::NoError;
    errno = 0;
    bool ok = m_file.flush();
    if (!ok)
        *error = Text::tr("cannot write: %1").arg(fileErrorText(m_file, errno));
    ok = ok && !earlierWriteFailed;
    if (!ok && error->isEmpty())
        *error = Text::tr("cannot write: %1").arg(m_file.errorString());
    errno = 0;
    // Closing can bring up a write error of its own, so success is decided only after it.
    m_file.close();
    if (ok && m_file.error() != QFileDevice::NoError) {
        *error = Text::tr("cannot write: %1").arg(fileErrorText(m_file, errno));
        ok = false;
    }
    return finishCommit(ok, error);
}

// Does nothing when the link is already open: open() calls this before any work, and
// writeThrough() again at the commit. Without O_TRUNC the file keeps its content until the new one
// is complete.
bool OutputTarget::openThrough(QString* error)
{
    if (m_throughDescriptor >= 0)
        return true;
    m_throughDescriptor = ::open(encoded(m_path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (m_throughDescriptor < 0) {
        *error = Text::tr("cannot write through the symbolic link: %1").arg(errnoText());
        return false;
    }
    return true;
}

// Copies the finished temporary file into the file behind the link, from the start. That file
// remains the same one, so its owner and other hard links stay as they are.
bool OutputTarget::writeThrough(QString* error)
{
    if (!openThrough(error))
        return false;
    const int staged = ::open(encoded(m_replacement.temporaryPath()).constData(), O_RDONLY | O_CLOEXEC);
    if (staged < 0) {
        *error = Text::tr("cannot read what was made: %1").arg(errnoText());
        return false;
    }
    bool ok = ::lseek(m_throughDescriptor, 0, SEEK_SET) == 0;
    QByteArray chunk(int(kCopyChunk), Qt::Uninitialized);
    qint64 total = 0;
    while (ok) {
        const ssize_t got = ::read(staged, chunk.data(), size_t(chunk.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeAll(m_throughDescriptor, chunk.constData(), got);
        total += got;
    }
    // Cuts off the rest of longer old content: 100 new bytes over 300 old ones leave 200 to
    // remove. The length is known only after the copy.
    ok = ok && ::ftruncate(m_throughDescriptor, off_t(total)) == 0;
    if (ok && m_content == Content::Library)
        ok = syncToStorage(m_throughDescriptor);
    // The reason is taken before the descriptors are closed, because close() may change errno.
    if (!ok)
        *error = Text::tr("cannot write: %1").arg(errnoText());
    ::close(staged);
    // A failed close counts only when nothing failed earlier, so the first reason is the one
    // reported.
    if (::close(m_throughDescriptor) != 0 && ok) {
        *error = Text::tr("cannot write: %1").arg(errnoText());
        ok = false;
    }
    // Reset so that cancel(), which may follow, does not close the same number again.
    m_throughDescriptor = -1;
    return ok;
}

// Ends each kind in its own way: a link's file is written into, a regular file is put in place,
// and a device or standard output needs nothing more.
bool OutputTarget::finishCommit(bool written, QString* error)
{
    if (written && m_kind == Kind::Link)
        written = writeThrough(error);
    else if (written && m_kind == Kind::File && !m_replacement.putInPlace()) {
        *error = Text::tr("cannot put the new file in place: %1").arg(errnoText());
        written = false;
    }
    if (!written) {
        cancel();
        return false;
    }
    // A link's file was written into; what was made beside the link goes.
    m_replacement.cancel();
    // Keeps the destructor from cancelling a finished target.
    m_committed = true;
    return true;
}

// Can be called again, as the descriptor is set to -1 once closed. Bytes already sent to a device
// or standard output are not taken back.
void OutputTarget::cancel()
{
    m_file.close();
    if (m_throughDescriptor >= 0)
        ::close(m_throughDescriptor);
    m_throughDescriptor = -1;
    m_replacement.cancel();
}

QString foreignLinkProblem(const QString& path)
{
    struct stat link;
    struct stat directory;
    if (::lstat(encoded(path).constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return QString();
    if (!statOf(QFileInfo(path).absolutePath(), &directory))
        return QString();
    // The kernel's rule for links in shared folders (fs.protected_symlinks), kept
    // also where it is switched off or unknown: in a sticky folder that everyone
    // may write, a link is followed only when its owner is the user or the folder's owner.
    const bool shared = (directory.st_mode & S_ISVTX) && (directory.st_mode & S_IWOTH);
    // In /tmp, owned by root with mode 1777, user 1000 may write through links owned by 1000 or by
    // root, while a link owned by user 1001 is refused. In a folder that is not shared the link's
    // owner does not matter.
    if (shared && link.st_uid != ::geteuid() && link.st_uid != directory.st_uid)
        return Text::tr("is a symbolic link of another user in a shared folder; it is not followed");
    return QString();
}

// Asks about permission without opening the path, so a FIFO does not block here and no content is
// touched.
QString notWritableReason(const QString& path)
{
    if (::faccessat(AT_FDCWD, encoded(path).constData(), W_OK, AT_EACCESS) == 0)
        return QString();
    return Text::tr("is not writable: %1").arg(errnoText());
}

// Renaming over a file needs permission on its directory only. Testing the file as well makes its
// own write protection count.
QString replaceProblem(const QString& path)
{
    const QString notWritable = notWritableReason(path);
    if (!notWritable.isEmpty())
        return notWritable;
    return directoryProblem(QFileInfo(path).absolutePath());
}

// An empty result means that the change may go ahead. That includes NotLockable, where it goes on
// without a lock.
QString lockForChange(dz::LibraryLock* lock, const QString& path)
{
    switch (lock->lock(path, true)) {
    case dz::LibraryLock::Result::Locked:
    case dz::LibraryLock::Result::NotLockable:
        return QString();
    case dz::LibraryLock::Result::Busy:
        return busyReason();
    case dz::LibraryLock::Result::Failed:
        break;
    }
    return Text::tr("cannot lock it for the change: %1").arg(lock->errorString());
}

QString busyReason()
{
    return Text::tr("another process kept it locked for %1 seconds while changing it; nothing was changed, "
                          "try again")
        .arg(dz::kLibraryLockWaitMilliseconds / 1000);
}

bool saveImage(const QImage& image, OutputTarget* target, const QByteArray& format, QString* error, int quality)
{
    QIODevice* device = target->open(error);
    if (!device)
        return false;
    // Declared before the writer, so that it outlives the writer pointing to it.
    WriteFailureLatch latch(device);
    QImageWriter writer(&latch, format);
    writer.setQuality(quality);
    const bool written = writer.write(image);
    // The latch is asked first because it holds the device's reason, and the writer may claim
    // success after a lost write.
    if (!latch.failure().isEmpty() || !written) {
        *error = !latch.failure().isEmpty() ? Text::tr("cannot write: %1").arg(latch.failure())
                                            : Text::tr("cannot write the image: %1").arg(writer.errorString());
        target->cancel();
        return false;
    }
    return target->commit(error);
}

// Opens, writes and ends the target, so a caller needs no commit() or cancel() of its own. A short
// write counts as failure.
bool saveBytes(const QByteArray& bytes, OutputTarget* target, QString* error)
{
    QIODevice* device = target->open(error);
    if (!device)
        return false;
    if (device->write(bytes) != bytes.size()) {
        *error = Text::tr("cannot write: %1").arg(device->errorString());
        target->cancel();
        return false;
    }
    return target->commit(error);
}

// Copies exactly length bytes or fails, and by then the target may hold part of them, so the
// caller has to cancel it. targetFailed tells which side failed and may be null.
bool copyRange(QIODevice* source, qint64 offset, qint64 length, QIODevice* target, QString* error,
               bool* targetFailed)
{
    bool failedWriting = false;
    if (!targetFailed)
        targetFailed = &failedWriting;
    *targetFailed = false;
    // Written as a subtraction because offset + length could overflow. With a size of 100 and an
    // offset of 90, a length of 20 is refused, since only 10 bytes are left.
    if (offset < 0 || length < 0 || offset > source->size() || length > source->size() - offset) {
        *error = Text::tr("the data run past the end of the file");
        return false;
    }
    if (!source->seek(offset)) {
        *error = Text::tr("cannot seek: %1").arg(source->errorString());
        return false;
    }
    qint64 remaining = length;
    while (remaining > 0) {
        // An empty read can mean an error or the end of the data; errno, cleared first, tells them
        // apart.
        errno = 0;
        const QByteArray chunk = source->read(qMin(remaining, kCopyChunk));
        if (chunk.isEmpty()) {
            *error = errno != 0 ? Text::tr("cannot read: %1").arg(errnoText())
                                : Text::tr("the data run past the end of the file");
            return false;
        }
        if (target->write(chunk) != chunk.size()) {
            *error = Text::tr("cannot write: %1").arg(target->errorString());
            *targetFailed = true;
            return false;
        }
        remaining -= chunk.size();
    }
    return true;
}

// With a size of 0 or more this wants exactly that many bytes and fails on an early end; with a
// negative size it reads until the source ends. In both cases no more than limit bytes reach the
// target.
bool copyStream(QIODevice* source, qint64 size, qint64 limit, QIODevice* target, qint64* copied, QString* error,
                bool* targetFailed)
{
    *targetFailed = false;
    *copied = 0;
    for (;;) {
        errno = 0;
        // With no known size, one byte beyond the limit is asked for, to tell an exact fit from an
        // excess: at limit 10 with 10 copied, one more is requested. If none comes that is the
        // end; if one does, 11 is too many.
        const qint64 want = size >= 0 ? std::min(kCopyChunk, size - *copied) : std::min(kCopyChunk, limit - *copied + 1);
        if (want <= 0)
            break;
        const QByteArray chunk = source->read(want);
        if (chunk.isEmpty()) {
            if (errno != 0) {
                *error = Text::tr("cannot read: %1").arg(errnoText());
                return false;
            }
            if (size >= 0) {
                *error = Text::tr("changed while it was being read: it ended early");
                return false;
            }
            break;
        }
        if (*copied + chunk.size() > limit) {
            *error = Text::tr("too large: more than %1 bytes").arg(limit);
            return false;
        }
        if (target->write(chunk) != chunk.size()) {
            *error = Text::tr("cannot write: %1").arg(target->errorString());
            *targetFailed = true;
            return false;
        }
        *copied += chunk.size();
    }
    return true;
}

// Finds the reason by trying the path now, for use after an open elsewhere has failed. An empty
// result means that it opens at this moment.
QString readProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Text::tr("no such file");
    if (info.isDir())
        return Text::tr("is a directory");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Text::tr("cannot open: %1").arg(file.errorString());
    return QString();
}

// Leaves file open for reading when the result is empty. A dash means standard input, whose handle
// stays open after file closes.
QString openInput(const QString& path, QFile* file)
{
    if (path == QLatin1String("-")) {
        if (!file->open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return Text::tr("cannot read standard input: %1").arg(file->errorString());
        return QString();
    }
    const QFileInfo info(path);
    if (path.isEmpty())
        return Text::tr("no file name given");
    if (!info.exists())
        return Text::tr("no such file");
    if (info.isDir())
        return Text::tr("is a directory");
    file->setFileName(path);
    errno = 0;
    if (!file->open(QIODevice::ReadOnly))
        return Text::tr("cannot open: %1").arg(errno != 0 ? errnoText() : file->errorString());
    return QString();
}

// A pipe, a device or a closed file gives -1, which copyStream() takes as an unknown size; st_size
// does not tell how much such a source will deliver.
qint64 regularFileSize(const QFile& file)
{
    struct stat status;
    if (file.handle() < 0 || ::fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size;
}

namespace {

// One stream with its temporary copy, or the error that came up. Entries are copied into the list,
// so the file is held by a shared pointer and goes when the last holder lets go.
struct SpooledInput
{
    QString original;
    QString copy;
    QString error;
    std::shared_ptr<QTemporaryFile> file;
    int slot = -1;
};

std::vector<SpooledInput>& spooledInputs()
{
    static std::vector<SpooledInput> inputs;
    return inputs;
}

void removeSpooledInputs()
{
    for (SpooledInput& input : spooledInputs()) {
        // The slot is given up before the file is deleted, so no registered name outlives its
        // file.
        dz::unregisterRemovableFile(input.slot);
        input.file.reset();
    }
}

// How many bytes a stream may hold, judged by its first bytes: a slide is read
// with a signed 32-bit length, a library's offsets are 32-bit.
qint64 streamLimit(const QByteArray& head)
{
    constexpr qint64 kFourGiB = qint64(1) << 32;
    if (head.size() >= kSlideHeaderSize && slideHeaderProblem(head.left(kSlideHeaderSize)).isEmpty())
        return std::numeric_limits<int32_t>::max();
    if (head.startsWith("AutoCAD Slide Library 1.0"))
        return kFourGiB;
    if (head.size() >= 16) {
        const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
        // Bytes are widened to 64 bits before shifting, so a set top bit gives a large positive
        // number and not a negative one. The range test on count depends on this.
        const auto word = [b](int at) { return qint64(b[at]) | qint64(b[at + 1]) << 8 | qint64(b[at + 2]) << 16 | qint64(b[at + 3]) << 24; };
        const qint64 count = word(12);
        // A count of 2 gives a limit of 16 + 544 bytes plus 4 GiB. With count below 2^31 the
        // product stays far within 64 bits.
        if (word(8) == 1 && count > 0 && count < 0x80000000LL)
            return 16 + 272 * count + kFourGiB;
    }
    // Nothing more is read of other content, so even an endless stream stops after the first
    // bytes.
    return head.size();
}

} // namespace

// Gives a path that can be opened repeatedly. Regular files, directories and missing paths come
// back unchanged; a dash, a pipe or a device is read into a temporary file, whose name is
// returned.
QString readablePath(const QString& path, QString* error)
{
    error->clear();
    // A stream cannot be read twice, so an earlier result is used again along with its error text.
    for (const SpooledInput& input : spooledInputs()) {
        if (input.original == path) {
            *error = input.error;
            return input.copy;
        }
    }
    struct stat status;
    const bool stream = path == QLatin1String("-")
        || (statOf(path, &status) && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode));
    if (!stream)
        return path;
    SpooledInput input;
    input.original = path;
    QFile source;
    input.error = openInput(path, &source);
    if (input.error.isEmpty()) {
        {
            // The inner block ends the life of held as soon as the file is made and registered,
            // before the reading, which may take long.
            const dz::SignalsHeld held;
            input.file = std::make_shared<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("dozuvoze-input-XXXXXX")));
            if (input.file->open())
                input.slot = dz::registerRemovableFile(input.file->fileName());
        }
        if (!input.file->isOpen()) {
            input.error = Text::tr("cannot keep a copy of it: %1").arg(input.file->errorString());
        } else {
            // The first bytes tell how far it is read.
            QByteArray head;
            // A pipe may deliver less than was asked for, so reading goes on until 32 bytes are
            // there or the stream ends. streamLimit() has to see them together.
            while (head.size() < 32) {
                errno = 0;
                const QByteArray more = source.read(32 - head.size());
                if (more.isEmpty())
                    break;
                head += more;
            }
            qint64 copied = 0;
            bool targetFailed = false;
            const qint64 limit = streamLimit(head);
            // The head has already left the stream, so it is written first and its size taken off
            // the limit for the rest. When the head alone reaches the limit, nothing more is read.
            if (input.file->write(head) != head.size()
                || (head.size() < limit && !copyStream(&source, -1, limit - head.size(), input.file.get(), &copied,
                                                       &input.error, &targetFailed))) {
                if (input.error.isEmpty() || targetFailed)
                    input.error = Text::tr("cannot keep a copy of it: %1").arg(input.file->errorString());
            } else if (!input.file->flush()) {
                // The copy is opened again by name, so bytes still in the buffer would be missing
                // there.
                input.error = Text::tr("cannot keep a copy of it: %1").arg(input.file->errorString());
            }
            input.copy = input.file->fileName();
        }
    }
    // Registered once, with the first stream. The list has been constructed by then, so the
    // handler runs before the list is destroyed.
    if (spooledInputs().empty())
        std::atexit(removeSpooledInputs);
    spooledInputs().push_back(input);
    *error = input.error;
    return input.error.isEmpty() ? input.copy : QString();
}

// The way back from readablePath(), so that messages name what the user gave. The test for an
// empty copy keeps a stream that could not be opened from matching an empty path.
QString shownPath(const QString& path)
{
    for (const SpooledInput& input : spooledInputs()) {
        if (!input.copy.isEmpty() && path == input.copy)
            return input.original;
    }
    return path;
}

namespace {

// Filled by applySearchPath() and gone through in order by resolveLibraryPath(), which finds it
// empty if the former has not run.
QStringList& searchDirectories()
{
    static QStringList directories;
    return directories;
}

bool opensForReading(const QString& path)
{
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly);
}

// The names looked for when path does not open, in their order.
QStringList libraryFileNames(const QString& path)
{
    // "a" gives a.slb and a.SLB; "a.slb" gives itself and a.SLB; "a.Slb" gives itself, a.slb and
    // a.SLB. Another suffix is kept as part of the name, so "a.b" gives a.b.slb and a.b.SLB.
    const QString suffix = QFileInfo(path).suffix();
    const bool hasSlbSuffix = suffix.compare(QLatin1String("slb"), Qt::CaseInsensitive) == 0;
    const QString stem = hasSlbSuffix ? path.chopped(suffix.size() + 1) : path;
    QStringList names;
    if (hasSlbSuffix)
        names << path;
    for (const QString& name : {stem + QStringLiteral(".slb"), stem + QStringLiteral(".SLB")}) {
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

// Replaces any earlier list. The given directories come before those of the environment and so
// win; empty parts are skipped, so "a::b" adds a and b.
void applySearchPath(const QStringList& directories)
{
    QStringList path = directories;
    const QString fromEnvironment = QString::fromLocal8Bit(qgetenv("DOZUVOZE_SEARCH_PATH"));
    for (const QString& directory : fromEnvironment.split(QLatin1Char(':'))) {
        if (!directory.isEmpty())
            path << directory;
    }
    searchDirectories() = path;
    GetKtSystemServices()->setSearchPath(path);
}

// Tries the path itself, then the other names beside it, then the search directories; the first
// that opens wins. After an empty result, libraryNotFoundReason() words the reason.
QString resolveLibraryPath(const QString& path)
{
    QString streamError;
    const QString readable = readablePath(path, &streamError);
    if (readable != path)
        return readable; // a stream, read once (empty when that failed)
    if (opensForReading(path))
        return path;
    if (path.isEmpty())
        return QString();
    const QStringList names = libraryFileNames(path);
    for (const QString& name : names) {
        if (name != path && opensForReading(name))
            return name;
    }
    // Directories form the outer loop, so an earlier directory wins over an earlier name.
    for (const QString& directory : searchDirectories()) {
        for (const QString& name : names) {
            const QFileInfo asGiven(name);
            // QDir::filePath() returns an absolute name unchanged, so only its last part is looked
            // for. A relative name keeps its folders: sub/a.slb under /lib becomes /lib/sub/a.slb.
            const QString candidate = QDir(directory).filePath(asGiven.isAbsolute() ? asGiven.fileName() : name);
            if (opensForReading(candidate))
                return candidate;
        }
    }
    return QString();
}

QString libraryNotFoundReason(const QString& path)
{
    if (path.isEmpty())
        return Text::tr("no file name given");
    QString streamError;
    // A stream that resolveLibraryPath() has tried is not read again here; its stored error comes
    // back.
    readablePath(path, &streamError);
    if (!streamError.isEmpty())
        return streamError;
    const QStringList names = libraryFileNames(path);
    QStringList fileNames;
    for (const QString& name : names) {
        const QString fileName = QFileInfo(name).fileName();
        if (!fileNames.contains(fileName))
            fileNames << fileName;
    }
    const QString problem = readProblem(path);
    // Three names occur only with a suffix such as .Slb, which is neither .slb nor .SLB; otherwise
    // there are two.
    if (fileNames.size() == 3)
        return Text::tr("%1, and none of %2, %3 and %4 is beside it or on the search path")
            .arg(problem, fileNames.at(0), fileNames.at(1), fileNames.at(2));
    return Text::tr("%1, and neither %2 nor %3 is beside it or on the search path")
        .arg(problem, fileNames.value(0), fileNames.value(1));
}

QCommandLineOption searchPathOption()
{
    return QCommandLineOption(QStringLiteral("search-path"),
                              Text::tr("A directory where LIBRARY.slb and LIBRARY.SLB are looked for when LIBRARY "
                                       "does not open; repeatable, searched in order before the directories of "
                                       "DOZUVOZE_SEARCH_PATH."),
                              QStringLiteral("DIR"));
}

void loadTranslations()
{
    // Static because Qt does not take ownership of an installed translator, which must outlive
    // this function.
    static QTranslator translator;
    const QString toolDir = QCoreApplication::applicationDirPath();
    const QStringList directories = {
        QDir(toolDir).filePath(QStringLiteral("../share/DoZuvoze/translations")),
        QDir(toolDir).filePath(QStringLiteral("../translations")),
    };
    // The first directory with a fitting file ends the search, and within it the user's language
    // is tried before English. If nothing loads, no translator is installed and the texts stay as
    // written in the source.
    for (const QString& directory : directories) {
        if (translator.load(QLocale(), QStringLiteral("dozuvoze"), QStringLiteral("_"), directory)
            || translator.load(QStringLiteral("dozuvoze_en"), directory)) {
            installToolTranslator(&translator);
            return;
        }
    }
}

} // namespace dztool
