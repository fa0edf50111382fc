#include "ToolSupport.h"

#include "ToolApplication.h"
#include "ToolText.h"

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
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dztool {
namespace {

constexpr qint64 kCopyChunk = 1 << 20;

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

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool statOf(const QString& path, struct stat* status)
{
    return !path.isEmpty() && ::stat(encoded(path).constData(), status) == 0;
}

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
        if (written <= 0)
            return false;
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
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    const QString& failure() const { return m_failure; }
    bool isSequential() const override { return m_device->isSequential(); }
    qint64 size() const override { return m_device->size(); }
    bool seek(qint64 position) override
    {
        QIODevice::seek(position);
        if (m_failure.isEmpty() && !m_device->seek(position))
            m_failure = m_device->errorString();
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_failure.isEmpty() && m_device->write(data, length) != length)
            m_failure = m_device->errorString();
        return length;
    }

private:
    QIODevice* m_device;
    QString m_failure;
};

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
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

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
    const QString qtOptions = parserText("Options:");
    const QString qtArguments = parserText("Arguments:");
    for (QString& line : lines) {
        if (line == qtOptions)
            line = Text::tr("Options:");
        else if (line == qtArguments)
            line = Text::tr("Arguments:");
    }
    if (!synopsis.isEmpty() && !lines.isEmpty())
        lines.first() = Text::tr("Usage: dozuvoze %1").arg(synopsis);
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
thread_local ToolReportCapture* t_capture = nullptr;
} // namespace

ToolReportCapture::ToolReportCapture() : m_previous(t_capture)
{
    t_capture = this;
}

ToolReportCapture::~ToolReportCapture()
{
    t_capture = m_previous;
}

void printLine(const QString& line)
{
    if (t_capture) {
        t_capture->output << line;
        return;
    }
    standardOutput() << line << '\n';
    standardOutput().flush();
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int fail(const QString& subject, const QString& reason)
{
    standardOutput().flush();
    // A failure that does not repeat (an I/O error, say) leaves readProblem() nothing to name.
    const QString said = reason.trimmed().isEmpty() ? Text::tr("an input/output operation on it failed") : reason;
    if (t_capture) {
        t_capture->failures.append({subject, said});
        return kExitFailure;
    }
    standardError() << "dozuvoze: " << oneLine(subject) << ": " << oneLine(said) << '\n';
    standardError().flush();
    return kExitFailure;
}

void warn(const QString& subject, const QString& text)
{
    if (t_capture) {
        t_capture->warnings.append({subject, text});
        return;
    }
    standardOutput().flush();
    standardError() << "dozuvoze: " << oneLine(subject) << ": " << oneLine(Text::tr("warning: %1").arg(text)) << '\n';
    standardError().flush();
}

int usageError(const QString& reason)
{
    if (t_capture) {
        t_capture->failures.append({QString(), reason});
        return kExitUsage;
    }
    standardOutput().flush();
    standardError() << "dozuvoze: " << oneLine(reason) << '\n';
    standardError().flush();
    return kExitUsage;
}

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
    const QStringList withProgram = QStringList{QStringLiteral("dozuvoze")} + arguments;
    if (!m_parser.parse(withProgram))
        return usageError(Text::tr("%1: %2 (see dozuvoze %1 --help)").arg(m_command, parseErrorText()));
    if (m_parser.isSet(QStringLiteral("help"))) {
        standardOutput() << commandHelp(m_parser, m_synopsis);
        standardOutput().flush();
        return 0;
    }
    const int count = m_parser.positionalArguments().size();
    if (count < minPositional)
        return usageError(Text::tr("%1: missing arguments (see dozuvoze %1 --help)").arg(m_command));
    if (maxPositional >= 0 && count > maxPositional)
        return usageError(Text::tr("%1: too many arguments (see dozuvoze %1 --help)").arg(m_command));
    return -1;
}

QString CommandParser::parseErrorText() const
{
    const QStringList unknown = m_parser.unknownOptionNames();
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
        const QStringList around = parserText(sentence.qtText).split(QStringLiteral("%1"));
        if (around.size() == 2 && error.startsWith(around.at(0)) && error.endsWith(around.at(1))
            && error.size() > around.at(0).size() + around.at(1).size()) {
            const QString option = error.mid(around.at(0).size(), error.size() - around.at(0).size() - around.at(1).size());
            return Text::tr(sentence.toolText).arg(option);
        }
    }
    return error;
}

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
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxImageSide
        && size.height() <= kMaxImageSide && qint64(size.width()) * size.height() <= kMaxImagePixels;
}

bool parseColour(const QString& text, QColor* colour)
{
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

QByteArray imageFormatFor(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return imageFormatWritable(suffix) ? suffix : QByteArray();
}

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

OutputTarget::OutputTarget(const QString& path, Content content, bool dashIsStandardOutput)
    : m_path(path), m_content(content)
{
    if (dashIsStandardOutput && path == QLatin1String("-"))
        m_kind = Kind::StandardOutput;
}

OutputTarget::~OutputTarget()
{
    if (!m_committed)
        cancel();
}

FileIdentity identityOf(int descriptor)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return FileIdentity();
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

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
    if (::lstat(encoded(m_path).constData(), &linkStatus) != 0) {
        if (errno != ENOENT)
            return Text::tr("cannot look at it: %1").arg(errnoText());
        m_finalPath = QFileInfo(m_path).absoluteFilePath();
        return directoryProblem(QFileInfo(m_finalPath).absolutePath());
    }
    if (!statOf(m_path, &status))
        return Text::tr("is a symbolic link to a missing file");
    if (S_ISDIR(status.st_mode))
        return Text::tr("is a directory");
    if (S_ISSOCK(status.st_mode))
        return Text::tr("is a socket, which cannot be written like a file");
    const QString input = inputThatIs(status, inputs, identities);
    if (!input.isEmpty())
        return input == m_path ? Text::tr("is also an input of this command; it is not written over")
                               : Text::tr("is the same file as the input %1; it is not written over").arg(input);
    m_targetExists = true;
    if (!S_ISREG(status.st_mode)) {
        m_kind = Kind::Special;
        return notWritableReason(m_path);
    }
    // A link stays a link: its target is replaced.
    m_finalPath = QFileInfo(m_path).canonicalFilePath();
    return replaceProblem(m_finalPath);
}

bool OutputTarget::createTemporaryBeside(QString* error)
{
    const QFileInfo target(m_finalPath);
    const QString stem = target.absoluteDir().filePath(QStringLiteral(".%1.").arg(target.fileName()));
    // A new file gets the usual mode (the umask applies); one that replaces a file
    // is private until it has been given the old file's mode.
    const mode_t mode = m_targetExists ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = stem + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        const int descriptor = ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0) {
            *error = Text::tr("cannot write: cannot make a file beside it: %1").arg(errnoText());
            return false;
        }
        m_temporaryPath = candidate;
        m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        return true;
    }
    *error = Text::tr("cannot write: no free name for a file beside it");
    return false;
}

bool OutputTarget::takeOverOwnerAndMode(int descriptor, QString* error) const
{
    if (!m_targetExists)
        return true;
    struct stat old;
    if (!statOf(m_finalPath, &old)) {
        *error = Text::tr("cannot write: it went away: %1").arg(errnoText());
        return false;
    }
    // As sed -i and rsync do: owner and group where permitted, the mode always,
    // without set-id bits when the owner could not be kept.
    const bool ownerKept = ::fchown(descriptor, old.st_uid, old.st_gid) == 0;
    if (!ownerKept && ::fchown(descriptor, uid_t(-1), old.st_gid) != 0) {
        // The group is the user's own then.
    }
    if (::fchmod(descriptor, old.st_mode & (ownerKept ? 07777 : 0777)) != 0) {
        *error = Text::tr("cannot write: cannot give the new file the old one's mode: %1").arg(errnoText());
        return false;
    }
    return true;
}

bool OutputTarget::openSpecial(QString* error)
{
    // As a shell redirection opens it; a FIFO waits here for its reader.
    const int descriptor = ::open(encoded(m_path).constData(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        *error = Text::tr("cannot write: %1").arg(errnoText());
        return false;
    }
    m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    return true;
}

QIODevice* OutputTarget::open(QString* error)
{
    // A reader that goes away is reported like any failed write, not by a signal.
    if (m_kind != Kind::File)
        std::signal(SIGPIPE, SIG_IGN);
    bool opened = false;
    switch (m_kind) {
    case Kind::StandardOutput:
        opened = m_file.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
        if (!opened)
            *error = Text::tr("cannot write to standard output: %1").arg(m_file.errorString());
        break;
    case Kind::Special:
        opened = openSpecial(error);
        break;
    case Kind::File:
        opened = createTemporaryBeside(error);
        break;
    }
    return opened ? &m_file : nullptr;
}

bool OutputTarget::commit(QString* error)
{
    const qint64 written = m_file.pos();
    const bool earlierWriteFailed = m_file.error() != QFileDevice::NoError;
    errno = 0;
    bool ok = m_file.flush();
    if (!ok)
        *error = Text::tr("cannot write: %1").arg(fileErrorText(m_file, errno));
    ok = ok && !earlierWriteFailed;
    if (ok && m_kind == Kind::File) {
        // What reached the file, not what the buffer took.
        ok = m_file.size() == written && takeOverOwnerAndMode(m_file.handle(), error);
        if (ok && m_content == Content::Library && ::fdatasync(m_file.handle()) != 0) {
            *error = Text::tr("cannot write: %1").arg(errnoText());
            ok = false;
        }
    }
    if (!ok && error->isEmpty())
        *error = Text::tr("cannot write: %1").arg(m_file.errorString());
    errno = 0;
    m_file.close();
    if (ok && m_file.error() != QFileDevice::NoError) {
        *error = Text::tr("cannot write: %1").arg(fileErrorText(m_file, errno));
        ok = false;
    }
    return finishCommit(ok, error);
}

bool OutputTarget::finishCommit(bool written, QString* error)
{
    if (written && m_kind == Kind::File
        && ::rename(encoded(m_temporaryPath).constData(), encoded(m_finalPath).constData()) != 0) {
        *error = Text::tr("cannot put the new file in place: %1").arg(errnoText());
        written = false;
    }
    if (!written) {
        cancel();
        return false;
    }
    m_temporaryPath.clear();
    m_committed = true;
    return true;
}

qint64 SystemErrorFile::writeData(const char* data, qint64 length)
{
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    if (written != length && errno != 0)
        setErrorString(systemErrorText(errno));
    return written;
}

void OutputTarget::cancel()
{
    m_file.close();
    if (!m_temporaryPath.isEmpty())
        QFile::remove(m_temporaryPath);
    m_temporaryPath.clear();
    m_stagingDir.reset();
}

QString OutputTarget::stagingPath(QString* error)
{
    if (m_kind == Kind::File) {
        // A fresh file reserves the name; the writer replaces it whole.
        if (!createTemporaryBeside(error))
            return QString();
        m_file.close();
        return m_temporaryPath;
    }
    m_stagingDir = std::make_unique<QTemporaryDir>();
    if (!m_stagingDir->isValid()) {
        *error = Text::tr("cannot make a temporary directory: %1").arg(m_stagingDir->errorString());
        m_stagingDir.reset();
        return QString();
    }
    m_temporaryPath = m_stagingDir->filePath(QFileInfo(m_path).fileName().isEmpty()
                                                 ? QStringLiteral("output")
                                                 : QFileInfo(m_path).fileName());
    return m_temporaryPath;
}

bool OutputTarget::commitStaged(QString* error)
{
    if (m_kind == Kind::File) {
        const int descriptor = ::open(encoded(m_temporaryPath).constData(), O_RDONLY | O_CLOEXEC);
        bool ok = descriptor >= 0 && takeOverOwnerAndMode(descriptor, error);
        if (descriptor < 0)
            *error = Text::tr("cannot write: %1").arg(errnoText());
        if (descriptor >= 0)
            ::close(descriptor);
        return finishCommit(ok, error);
    }

    // Standard output or a device: the finished file is copied into it.
    QFile staged(m_temporaryPath);
    if (!staged.open(QIODevice::ReadOnly)) {
        *error = Text::tr("cannot read what was made: %1").arg(staged.errorString());
        cancel();
        return false;
    }
    QIODevice* device = open(error);
    if (!device) {
        cancel();
        return false;
    }
    const int descriptor = m_file.handle();
    QByteArray chunk;
    bool ok = true;
    while (ok && !(chunk = staged.read(kCopyChunk)).isEmpty())
        ok = writeAll(descriptor, chunk.constData(), chunk.size());
    if (!ok)
        *error = Text::tr("cannot write: %1").arg(errnoText());
    else if (staged.error() != QFileDevice::NoError) {
        *error = Text::tr("cannot read what was made: %1").arg(staged.errorString());
        ok = false;
    }
    m_file.close();
    cancel();
    m_committed = ok;
    return ok;
}

QString notWritableReason(const QString& path)
{
    if (::faccessat(AT_FDCWD, encoded(path).constData(), W_OK, AT_EACCESS) == 0)
        return QString();
    return Text::tr("is not writable: %1").arg(errnoText());
}

QString replaceProblem(const QString& path)
{
    const QString notWritable = notWritableReason(path);
    if (!notWritable.isEmpty())
        return notWritable;
    return directoryProblem(QFileInfo(path).absolutePath());
}

bool isSameFile(const QString& a, const QString& b)
{
    struct stat first;
    struct stat second;
    return statOf(a, &first) && statOf(b, &second) && sameFile(first, second);
}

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
    WriteFailureLatch latch(device);
    QImageWriter writer(&latch, format);
    writer.setQuality(quality);
    const bool written = writer.write(image);
    if (!latch.failure().isEmpty() || !written) {
        *error = !latch.failure().isEmpty() ? Text::tr("cannot write: %1").arg(latch.failure())
                                            : Text::tr("cannot write the image: %1").arg(writer.errorString());
        target->cancel();
        return false;
    }
    return target->commit(error);
}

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

bool copyRange(QIODevice* source, qint64 offset, qint64 length, QIODevice* target, QString* error,
               bool* targetFailed)
{
    bool failedWriting = false;
    if (!targetFailed)
        targetFailed = &failedWriting;
    *targetFailed = false;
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

QString backupPathFor(const QString& libraryPath)
{
    const QFileInfo info(libraryPath);
    // A library that an interrupted change removed still has its backup beside
    // where it was.
    const QString canonical = info.exists()
        ? info.canonicalFilePath()
        : QDir(QFileInfo(info.absolutePath()).canonicalFilePath()).filePath(info.fileName());
    return canonical.left(canonical.size() - info.suffix().size()) + QStringLiteral("bak");
}

namespace {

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

QString resolveLibraryPath(const QString& path)
{
    if (opensForReading(path))
        return path;
    if (path.isEmpty())
        return QString();
    const QStringList names = libraryFileNames(path);
    for (const QString& name : names) {
        if (name != path && opensForReading(name))
            return name;
    }
    for (const QString& directory : searchDirectories()) {
        for (const QString& name : names) {
            const QFileInfo asGiven(name);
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
    const QStringList names = libraryFileNames(path);
    QStringList fileNames;
    for (const QString& name : names) {
        const QString fileName = QFileInfo(name).fileName();
        if (!fileNames.contains(fileName))
            fileNames << fileName;
    }
    const QString problem = readProblem(path);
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
    static QTranslator translator;
    const QString toolDir = QCoreApplication::applicationDirPath();
    const QStringList directories = {
        QDir(toolDir).filePath(QStringLiteral("../share/DoZuvoze/translations")),
        QDir(toolDir).filePath(QStringLiteral("../translations")),
    };
    for (const QString& directory : directories) {
        if (translator.load(QLocale(), QStringLiteral("dozuvoze"), QStringLiteral("_"), directory)
            || translator.load(QStringLiteral("dozuvoze_en"), directory)) {
            installToolTranslator(&translator);
            return;
        }
    }
}

} // namespace dztool
