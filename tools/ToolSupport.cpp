#include "ToolSupport.h"

#include "KtKernel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

namespace dztool {
namespace {

constexpr qint64 kCopyChunk = 1 << 20;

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

// The names column of one section ("Options:", "Arguments:") of QCommandLineParser's
// help text: the lines that start with two spaces and a name; longer indents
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
    for (const QString& names : helpSectionNames(help, QStringLiteral("Options:"))) {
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

void printLine(const QString& line)
{
    standardOutput() << line << '\n';
    standardOutput().flush();
}

int fail(const QString& subject, const QString& reason)
{
    standardOutput().flush();
    // A failure that does not repeat (an I/O error, say) leaves readProblem() nothing to name.
    const QString said = reason.trimmed().isEmpty() ? QStringLiteral("an input/output operation on it failed") : reason;
    standardError() << "dozuvoze: " << oneLine(subject) << ": " << oneLine(said) << '\n';
    standardError().flush();
    return kExitFailure;
}

int usageError(const QString& reason)
{
    standardOutput().flush();
    standardError() << "dozuvoze: " << oneLine(reason) << '\n';
    standardError().flush();
    return kExitUsage;
}

void printProgress(const QString& text)
{
    standardError() << text;
    standardError().flush();
}

CommandParser::CommandParser(const QString& command, const QString& synopsis, const QString& description)
    : m_command(command), m_synopsis(synopsis)
{
    m_parser.setApplicationDescription(wrapped(description));
    // Not addHelpOption(): that would also offer Qt's own options, which the
    // tool does not take.
    m_parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")));
}

int CommandParser::parse(const QStringList& arguments, int minPositional, int maxPositional)
{
    // Hidden queries for shell completion and the manual page: the command's
    // options and its arguments' names, one per line.
    if (arguments == QStringList{QStringLiteral("--options")}) {
        for (const QString& line : optionSpellings(m_parser.helpText()))
            printLine(line);
        return 0;
    }
    if (arguments == QStringList{QStringLiteral("--arguments")}) {
        for (const QString& name : helpSectionNames(m_parser.helpText(), QStringLiteral("Arguments:")))
            printLine(name);
        return 0;
    }
    const QStringList withProgram = QStringList{QStringLiteral("dozuvoze")} + arguments;
    if (!m_parser.parse(withProgram))
        return usageError(QStringLiteral("%1: %2 (see dozuvoze %1 --help)").arg(m_command, m_parser.errorText()));
    if (m_parser.isSet(QStringLiteral("help"))) {
        QString help = m_parser.helpText();
        const int firstLineEnd = help.indexOf(QLatin1Char('\n'));
        help = QStringLiteral("Usage: dozuvoze %1").arg(m_synopsis) + help.mid(firstLineEnd);
        standardOutput() << help;
        standardOutput().flush();
        return 0;
    }
    const int count = m_parser.positionalArguments().size();
    if (count < minPositional)
        return usageError(QStringLiteral("%1: missing arguments (see dozuvoze %1 --help)").arg(m_command));
    if (maxPositional >= 0 && count > maxPositional)
        return usageError(QStringLiteral("%1: too many arguments (see dozuvoze %1 --help)").arg(m_command));
    return -1;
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

QByteArray imageFormatFor(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return QByteArray();
    return suffix;
}

QString supportedImageSuffixes()
{
    QStringList names;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        names << QString::fromLatin1(format);
    return names.join(QLatin1String(", "));
}

bool saveImage(const QImage& image, const QString& path, const QByteArray& format, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write: %1").arg(file.errorString());
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        *error = QStringLiteral("cannot write the image: %1").arg(writer.errorString());
        file.cancelWriting();
        return false;
    }
    return commitOutput(&file, error);
}

bool saveBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write: %1").arg(file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write: %1").arg(file.errorString());
        file.cancelWriting();
        return false;
    }
    return commitOutput(&file, error);
}

bool commitOutput(QSaveFile* file, QString* error)
{
    const qint64 written = file->pos();
    if (!file->flush() || file->error() != QFileDevice::NoError || file->size() != written) {
        *error = QStringLiteral("cannot write: %1").arg(file->errorString());
        file->cancelWriting();
        return false;
    }
    if (!file->commit()) {
        *error = QStringLiteral("cannot write: %1").arg(file->errorString());
        return false;
    }
    return true;
}

bool copyRange(QIODevice* source, qint64 offset, qint64 length, QIODevice* target, QString* error)
{
    if (offset < 0 || length < 0 || offset > source->size() || length > source->size() - offset) {
        *error = QStringLiteral("the data run past the end of the file");
        return false;
    }
    if (!source->seek(offset)) {
        *error = QStringLiteral("cannot seek: %1").arg(source->errorString());
        return false;
    }
    qint64 remaining = length;
    while (remaining > 0) {
        const QByteArray chunk = source->read(qMin(remaining, kCopyChunk));
        if (chunk.isEmpty()) {
            *error = QStringLiteral("the data run past the end of the file");
            return false;
        }
        if (target->write(chunk) != chunk.size()) {
            *error = QStringLiteral("cannot write: %1").arg(target->errorString());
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
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("is a directory");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot open: %1").arg(file.errorString());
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

void applySearchPath(const QStringList& directories)
{
    QStringList path = directories;
    const QString fromEnvironment = QString::fromLocal8Bit(qgetenv("DOZUVOZE_SEARCH_PATH"));
    for (const QString& directory : fromEnvironment.split(QLatin1Char(':'))) {
        if (!directory.isEmpty())
            path << directory;
    }
    GetKtSystemServices()->setSearchPath(path);
}

QString resolveLibraryPath(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return path;
    CKtString found;
    CKtString withSuffix(path);
    withSuffix += CKtString(QStringLiteral(".slb"));
    GetKtSystemServices()->findFile(found, withSuffix, 0, 0, 0);
    return found.text();
}

QString libraryNotFoundReason(const QString& path)
{
    return QStringLiteral("%1, and no %2.slb on the search path").arg(readProblem(path), QFileInfo(path).fileName());
}

void loadLibraryTranslation()
{
    static QTranslator translator;
    const QString toolDir = QCoreApplication::applicationDirPath();
    const QStringList directories = {
        QDir(toolDir).filePath(QStringLiteral("../share/DoZuvoze/translations")),
        QDir(toolDir).filePath(QStringLiteral("../translations")),
    };
    for (const QString& directory : directories) {
        if (translator.load(QLocale(), QStringLiteral("dozuvoze"), QStringLiteral("_"), directory)) {
            QCoreApplication::installTranslator(&translator);
            return;
        }
    }
}

} // namespace dztool
