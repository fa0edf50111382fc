#ifndef DOZUVOZE_TOOL_TOOLCOMMANDLINE_H
#define DOZUVOZE_TOOL_TOOLCOMMANDLINE_H

// The command line of one command: parsing, help and the spellings that shell
// completion and the manual page take.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace dztool {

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

} // namespace dztool

#endif
