#include "ToolCommandLine.h"
#include "ToolReporting.h"

#include "ToolText.h"

#include <QCoreApplication>
#include <QTextStream>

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
            line = dozuvoze::tr("Options:");
        else if (line == qtArguments)
            line = dozuvoze::tr("Arguments:");
    }
    if (!synopsis.isEmpty() && !lines.isEmpty())
        lines.first() = dozuvoze::tr("Usage: dozuvoze %1")
                            .arg(QString(synopsis).replace(QLatin1String("[options]"), dozuvoze::tr("[options]")));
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
    for (const QString& names : helpSectionNames(help, dozuvoze::tr("Options:"))) {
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

CommandParser::CommandParser(const QString& command, const QString& synopsis, const QString& description)
    : m_command(command), m_synopsis(synopsis)
{
    m_parser.setApplicationDescription(wrapped(description));
    // Not addHelpOption(): that would also offer Qt's own options, which the
    // tool does not take.
    m_parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, dozuvoze::tr("Show this help.")));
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
        for (const QString& name : helpSectionNames(commandHelp(m_parser, QString()), dozuvoze::tr("Arguments:")))
            printLine(name);
        return 0;
    }
    const QStringList withProgram = QStringList{QStringLiteral("dozuvoze")} + arguments;
    m_arguments = arguments;
    if (!m_parser.parse(withProgram))
        return usageError(dozuvoze::tr("%1: %2 (see dozuvoze %1 --help)").arg(m_command, parseErrorText()));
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
    if (outputGiven && m_parser.helpText().contains(QLatin1String("--output")) && m_parser.isSet(output)
        && m_parser.value(output).isEmpty())
        return usageError(dozuvoze::tr("%1: -o needs a file name, not an empty one (see dozuvoze %1 --help)")
                              .arg(m_command));
    const int count = m_parser.positionalArguments().size();
    if (count < minPositional)
        return usageError(dozuvoze::tr("%1: missing arguments (see dozuvoze %1 --help)").arg(m_command));
    if (maxPositional >= 0 && count > maxPositional)
        return usageError(dozuvoze::tr("%1: too many arguments (see dozuvoze %1 --help)").arg(m_command));
    return -1;
}

QString CommandParser::parseErrorText() const
{
    const QStringList unknown = m_parser.unknownOptionNames();
    // "-x.sld" is read as the short options x, ., s, l, d: it is named as given.
    if (unknown.size() > 1) {
        for (const QString& argument : m_arguments) {
            if (argument.size() > 2 && argument.startsWith(QLatin1Char('-')) && !argument.startsWith(QLatin1String("--"))
                && argument.mid(1).startsWith(unknown.first())) {
                return dozuvoze::tr("unknown option %1 (a file whose name starts with a dash can be given as ./%1)")
                    .arg(argument);
            }
        }
    }
    if (unknown.size() == 1)
        return dozuvoze::tr("unknown option %1").arg(unknown.first());
    if (!unknown.isEmpty())
        return dozuvoze::tr("unknown options %1").arg(unknown.join(QLatin1String(", ")));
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
            return dozuvoze::tr(sentence.toolText).arg(option);
        }
    }
    return error;
}

} // namespace dztool
