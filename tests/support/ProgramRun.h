#ifndef DOZUVOZE_PROGRAMRUN_H
#define DOZUVOZE_PROGRAMRUN_H

// Runs a program to the end, for tests of the tool and of what calls it.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ProgramRun
{
    int exitCode = -1;   // -1 when it did not start, crashed or ran over a minute
    QString out;
    QString err;
    QByteArray rawOut;   // standard output as the program wrote it
};

// This process's environment with a UTF-8 locale whatever the test runs under,
// and the tool's messages in language (as LANGUAGE gives it), in English when
// none is given. Other languages need no locale installed: Qt takes the language
// from LANGUAGE, and C.UTF-8 exists everywhere for the encoding. QT_PLUGIN_PATH
// is left out, so that the plugins a desktop adds do not change what runs.
QProcessEnvironment localeEnvironment(const QString& language = QString());

// How a program is run. The defaults: the locale above, this process's folder.
struct RunOptions
{
    QProcessEnvironment environment = localeEnvironment();
    QString workingDirectory;
    // As the unprivileged user "nobody" when this process runs as root (a plain
    // user is unprivileged already). What runs is then a copy that nobody can
    // reach, wherever the build tree lies (/root is closed to other users).
    bool unprivileged = false;
    // Standard output appended to this file instead of being read.
    QString standardOutputFile;
    // Given to the program on its standard input, which then ends; when null,
    // standard input is left open and empty.
    QByteArray standardInput;
};

ProgramRun runProgram(const QString& program, const QStringList& arguments, const RunOptions& options = RunOptions());
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                      const QProcessEnvironment& environment = localeEnvironment());

// The dozuvoze tool of this build; empty when the build has no tool.
QString toolPath();
// Empty when the tool is built, otherwise why the tests that run it cannot run.
QString toolMissing();
// Runs the dozuvoze tool of this build with runProgram.
ProgramRun runTool(const QStringList& arguments, const RunOptions& options);
ProgramRun runTool(const QStringList& arguments, const QProcessEnvironment& environment = localeEnvironment(),
                   const QString& workingDirectory = QString());

// Empty when a program can be run as the unprivileged user (root with setpriv,
// or a plain user already), otherwise why not.
QString unprivilegedMissing();

// The lines of a program's output, empty ones left out.
QStringList lines(const QString& text);
// The number of lines of the output, blank space around them left out.
int lineCount(const QString& text);

} // namespace testsupport

#endif
