/*
 * Carries what the tool says, either to the standard streams or into the capture active on the
 * calling thread. Messages for standard error are reduced to one line and flushed at once, while
 * write failures are remembered in process-wide variables. finishStandardStreams() has to run
 * last, since it turns those remembered failures into a message and the exit code.
 */
#include "ToolReporting.h"
#include "ToolInput.h"

#include "ToolApplication.h"
#include "ToolText.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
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

// Error lines are exactly one line, whatever the texts they quote hold.
QString oneLine(QString text)
{
    // These three are control characters themselves, so they become spaces before the loop would
    // turn them into U+FFFD.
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
    // Collapses runs of blanks and trims the ends, so "a\r\nb" ends up as "a b".
    return text.simplified();
}

} // namespace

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

namespace {
// The innermost capture on this thread, or null when messages go to the real streams. Other
// threads are not affected by it.
thread_local ToolReportCapture* t_capture = nullptr;

// The errno of the first write to standard output that failed; -1 while none did.
int g_standardOutputError = -1;
// Once set it stays set, and finishStandardStreams() then ends with kExitFailure.
bool g_standardErrorFailed = false;


void noteStandardError()
{
    if (standardError().status() != QTextStream::Ok)
        g_standardErrorFailed = true;
}

} // namespace

void noteStandardOutput()
{
    // Only the first failure is kept. errno must still be the one the flush left, so callers zero
    // it before writing; a stored 0 means a failure without a known reason, unlike -1 for no
    // failure.
    if (g_standardOutputError < 0 && standardOutput().status() != QTextStream::Ok)
        g_standardOutputError = errno;
}

// Captures nest: each remembers the one it replaces and puts it back when destroyed, so they must
// end in reverse order on the thread that made them.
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
    // Clears any older error, so that noteStandardOutput() does not blame this write for it.
    errno = 0;
    standardOutput() << line << '\n';
    standardOutput().flush();
    noteStandardOutput();
}

int finishStandardStreams(int exitCode)
{
    errno = 0;
    standardOutput().flush();
    noteStandardOutput();
    // The C stream is asked as well, so a failure the text stream did not notice still counts.
    if (g_standardOutputError < 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        g_standardOutputError = errno;
    if (g_standardOutputError >= 0) {
        standardError() << "dozuvoze: "
                        << oneLine(dozuvoze::tr("standard output: cannot write: %1")
                                       .arg(g_standardOutputError > 0 ? systemErrorText(g_standardOutputError)
                                                                      : dozuvoze::tr("the system gave no reason")))
                        << '\n';
        standardError().flush();
        // Replaces whatever code the command returned, a usage error's included.
        exitCode = kExitFailure;
    }
    noteStandardError();
    if (g_standardErrorFailed || std::fflush(stderr) != 0 || std::ferror(stderr))
        exitCode = kExitFailure;
    return exitCode;
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int fail(const QString& subject, const QString& reason)
{
    // Output printed so far goes out first, so that it precedes the message when both streams
    // share a terminal.
    standardOutput().flush();
    // A failure that does not repeat (an I/O error, say) leaves readProblem() nothing to name.
    const QString said = reason.trimmed().isEmpty() ? dozuvoze::tr("an input/output operation on it failed") : reason;
    // The capture takes subject and reason unaltered; shownPath() and oneLine() apply only to the
    // written line.
    if (t_capture) {
        t_capture->failures.append({subject, said});
        return kExitFailure;
    }
    standardError() << "dozuvoze: " << oneLine(shownPath(subject)) << ": " << oneLine(said) << '\n';
    standardError().flush();
    noteStandardError();
    return kExitFailure;
}

void warn(const QString& subject, const QString& text)
{
    if (t_capture) {
        t_capture->warnings.append({subject, text});
        return;
    }
    standardOutput().flush();
    standardError() << "dozuvoze: " << oneLine(shownPath(subject)) << ": " << oneLine(dozuvoze::tr("warning: %1").arg(text)) << '\n';
    standardError().flush();
    noteStandardError();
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
    noteStandardError();
    return kExitUsage;
}

void printProgress(const QString& text)
{
    if (t_capture)
        return;
    // The text is not passed through oneLine(), so control characters such as a carriage return
    // keep their effect. A failed write leaves its mark in the stream's status, where
    // noteStandardError() finds it later.
    standardError() << text;
    standardError().flush();
}

void loadTranslations()
{
    // Static because the installed translator must outlive this call.
    static QTranslator translator;
    const QString toolDir = QCoreApplication::applicationDirPath();
    const QStringList directories = {
        QDir(toolDir).filePath(QStringLiteral("../share/DoZuvoze/translations")),
        QDir(toolDir).filePath(QStringLiteral("../translations")),
    };
    // The first file that loads ends the search. Within a directory the locale's file is tried
    // before the English one, and both before the next directory.
    for (const QString& directory : directories) {
        if (translator.load(QLocale(), QStringLiteral("dozuvoze"), QStringLiteral("_"), directory)
            || translator.load(QStringLiteral("dozuvoze_en"), directory)) {
            installToolTranslator(&translator);
            return;
        }
    }
}

} // namespace dztool
