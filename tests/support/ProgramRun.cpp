#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

namespace testsupport {

namespace {

// setpriv's arguments that drop to the unprivileged user "nobody".
QStringList asNobody()
{
    // The closing "--" ends setpriv's own options, so that arguments of the program that begin
    // with a dash are not taken for them. Clearing the groups drops root's supplementary groups,
    // which a change of user and group alone would keep.
    return {"--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// A folder nobody may enter and read, made once per test process.
QTemporaryDir& reachableDir()
{
    // Static, so that later runs reuse the folder and the copies in it; it is removed when the
    // process exits.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/dozuvoze-unprivileged-XXXXXX"));
    // QTemporaryDir opens its folder to the owner only. Qt's permission flags are hexadecimal
    // digits for owner, user, group and other, so 0x7755 gives the last two read and enter rights,
    // but no writing.
    static const bool opened = dir.isValid()
        && QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
    Q_UNUSED(opened);
    return dir;
}

bool copyInto(const QString& source, const QString& target, QFileDevice::Permissions permissions)
{
    // A target that exists counts as done and is not compared with the source, so each file is
    // copied once per process. QFile::copy would refuse to overwrite it anyway.
    return QFileInfo::exists(target) || (QFile::copy(source, target) && QFile::setPermissions(target, permissions));
}

// The tool, its library and the library's SVG module copied where nobody reaches them: a build tree under
// a closed folder (/root) is out of the unprivileged user's reach. The copy finds
// the library through LD_LIBRARY_PATH, which comes before the build tree's runpath.
QString reachableTool()
{
#if defined(DOZUVOZE_TOOL_PATH) && defined(DOZUVOZE_LIBRARY_PATH)
    QTemporaryDir& dir = reachableDir();
    const QFileDevice::Permissions executable(0x7755);
    const QString library = QFileInfo(QStringLiteral(DOZUVOZE_LIBRARY_PATH)).fileName();
    if (!dir.isValid() || !copyInto(QStringLiteral(DOZUVOZE_TOOL_PATH), dir.filePath("dozuvoze"), executable)
        || !copyInto(QStringLiteral(DOZUVOZE_LIBRARY_PATH), dir.filePath(library), executable))
        return QString();
    // The library looks for its SVG module beside its own file.
    const QDir libraryDir = QFileInfo(QStringLiteral(DOZUVOZE_LIBRARY_PATH)).dir();
    for (const QString& module : libraryDir.entryList({QStringLiteral("dozuvoze-svg.*")}, QDir::Files)) {
        if (!copyInto(libraryDir.filePath(module), dir.filePath(module), executable))
            return QString();
    }
    return dir.filePath("dozuvoze");
#else
    return QString();
#endif
}

// The environment of the unprivileged copy: its library first, and a leak
// suppression file (sanitizer builds) copied beside it, where it can be read.
QProcessEnvironment unprivilegedEnvironment(QProcessEnvironment environment)
{
    const QString dir = reachableDir().path();
    const QString libraryPath = environment.value("LD_LIBRARY_PATH");
    // The colon is added only before an existing value: an empty entry in LD_LIBRARY_PATH would
    // make the loader search the current folder as well.
    environment.insert("LD_LIBRARY_PATH", libraryPath.isEmpty() ? dir : dir + QLatin1Char(':') + libraryPath);
    QString leakOptions = environment.value("LSAN_OPTIONS");
    // Options are separated by colons, so the path ends at the next one. With
    // "suppressions=/root/a.supp:verbosity=1" only /root/a.supp is captured and replaced, and the
    // rest stays as it was.
    const QRegularExpressionMatch suppressions = QRegularExpression("suppressions=([^:]+)").match(leakOptions);
    if (suppressions.hasMatch()) {
        const QString copy = QDir(dir).filePath("lsan.supp");
        copyInto(suppressions.captured(1), copy, QFileDevice::Permissions(0x6644));
        leakOptions.replace(suppressions.capturedStart(1), suppressions.capturedLength(1), copy);
        environment.insert("LSAN_OPTIONS", leakOptions);
    }
    return environment;
}

} // namespace

QProcessEnvironment localeEnvironment(const QString& language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the single LC_ variables, so whatever the caller's environment
    // holds in those has no effect.
    environment.insert("LC_ALL", "C.UTF-8");
    if (language.isEmpty())
        environment.remove("LANGUAGE");
    else
        environment.insert("LANGUAGE", language);
    environment.remove("QT_PLUGIN_PATH");
    return environment;
}

ProgramRun runProgram(const QString& program, const QStringList& arguments, const RunOptions& options)
{
    QProcess process;
    QString command = program;
    QStringList all = arguments;
    QProcessEnvironment environment = options.environment;
    if (options.unprivileged && runsAsRoot()) {
        command = QStringLiteral("setpriv");
        all = asNobody() + QStringList{program} + arguments;
        environment = unprivilegedEnvironment(environment);
    }
    process.setProcessEnvironment(environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (!options.standardOutputFile.isEmpty())
        process.setStandardOutputFile(options.standardOutputFile, QIODevice::Append);
    process.start(command, all);
    if (!options.standardInput.isNull()) {
        process.write(options.standardInput);
        process.closeWriteChannel();
    }
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.rawOut = process.readAllStandardOutput();
    run.out = QString::fromLocal8Bit(run.rawOut);
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                      const QProcessEnvironment& environment)
{
    RunOptions options;
    options.environment = environment;
    options.workingDirectory = workingDirectory;
    return runProgram(program, arguments, options);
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

ProgramRun runTool(const QStringList& arguments, const RunOptions& options)
{
    if (options.unprivileged && runsAsRoot()) {
        const QString copy = reachableTool();
        // Without a copy the run is given up with exit code -1 instead of falling back to the
        // build tree's tool.
        if (copy.isEmpty())
            return ProgramRun();
        return runProgram(copy, arguments, options);
    }
    return runProgram(toolPath(), arguments, options);
}

ProgramRun runTool(const QStringList& arguments, const QProcessEnvironment& environment,
                   const QString& workingDirectory)
{
    RunOptions options;
    options.environment = environment;
    options.workingDirectory = workingDirectory;
    return runTool(arguments, options);
}

QString unprivilegedMissing()
{
    if (!runsAsRoot())
        return QString();
    QProcess probe;
    // Runs the harmless command true with the same setpriv arguments as a real run, so a setpriv
    // that is absent and one that may not change the user are both noticed.
    probe.start(QStringLiteral("setpriv"), asNobody() + QStringList{"true"});
    if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        return QString();
    return QStringLiteral("cannot run a program as the unprivileged user nobody (setpriv from util-linux)");
}

QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int lineCount(const QString& text)
{
    // Empty lines between others count here, unlike in lines(): "a\n\nb\n" gives 3, while lines()
    // returns two entries.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? 0 : trimmed.count(QLatin1Char('\n')) + 1;
}

} // namespace testsupport
