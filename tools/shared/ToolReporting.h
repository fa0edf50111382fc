#ifndef DOZUVOZE_TOOL_TOOLREPORTING_H
#define DOZUVOZE_TOOL_TOOLREPORTING_H

// How the tool speaks: one-line error reports and warnings, its standard
// streams, the translation of its texts.

#include <QString>
#include <QStringList>
#include <QVector>

class QTextStream;

namespace dztool {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The tool's standard output and standard error as text streams.
QTextStream& standardOutput();
QTextStream& standardError();
// Notes a failed write to standard output written through standardOutput()
// (reported by finishStandardStreams); called after flushing it.
void noteStandardOutput();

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

// Loads the translation of the tool's and the library's texts for the locale
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), from beside the installed tool or the
// build tree. Without one for the locale, the English plural forms.
void loadTranslations();

} // namespace dztool

#endif
