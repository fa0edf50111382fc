#include "ProgramRun.h"

#include <QProcess>

namespace testsupport {

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                      const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.rawOut = process.readAllStandardOutput();
    run.out = QString::fromLocal8Bit(run.rawOut);
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString toolPath()
{
#ifdef DOZUVOZE_TOOL_PATH
    return QString::fromLocal8Bit(DOZUVOZE_TOOL_PATH);
#else
    return QString();
#endif
}

QString toolMissing()
{
    return toolPath().isEmpty() ? QStringLiteral("the dozuvoze tool is not built") : QString();
}

ProgramRun runTool(const QStringList& arguments, const QProcessEnvironment& environment,
                   const QString& workingDirectory)
{
    return runProgram(toolPath(), arguments, workingDirectory, environment);
}

QProcessEnvironment localeEnvironment(const QString& language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    if (language.isEmpty())
        environment.remove("LANGUAGE");
    else
        environment.insert("LANGUAGE", language);
    return environment;
}

QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int lineCount(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? 0 : trimmed.count(QLatin1Char('\n')) + 1;
}

} // namespace testsupport
