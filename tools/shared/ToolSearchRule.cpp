/*
 * Finds the library file meant by a name that may lack its suffix or its directory.
 * applySearchPath() sets the directory list, which resolveLibraryPath() reads, so it has to run
 * first for the search path to count. A stream bypasses the search and is replaced by its private
 * copy. When nothing opens, libraryNotFoundReason() rebuilds the same candidate names to say what
 * was tried.
 */
#include "ToolSearchRule.h"
#include "ToolInput.h"
#include "ToolReporting.h"

#include "KtKernel.h"

#include "ToolText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QStringList& searchDirectories()
{
    static QStringList directories;
    return directories;
}

// Tries a real open instead of testing for existence, so a file without read permission is passed
// over and the search goes on.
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
    // The extra 1 drops the dot. "walls" yields walls.slb and walls.SLB; "walls.Slb" yields itself
    // first and then those two; "walls.slb" yields just two names, as the duplicate is left out.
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
    // Empty entries are dropped, so "a::b" gives a and b. These directories come after the ones
    // passed in, which therefore win.
    for (const QString& directory : fromEnvironment.split(QLatin1Char(':'))) {
        if (!directory.isEmpty())
            path << directory;
    }
    searchDirectories() = path;
    // The kernel gets the same list, so both look in the same directories in the same order.
    GetKtSystemServices()->setSearchPath(path);
}

QString resolveLibraryPath(const QString& path)
{
    QString streamError;
    const QString readable = readablePath(path, &streamError);
    // readablePath() returns anything but a stream unchanged, so a different result is a copy, or
    // empty after a failure; neither is searched for.
    if (readable != path)
        return readable; // a stream, read once (empty when that failed)
    if (opensForReading(path))
        return path;
    if (path.isEmpty())
        return QString();
    const QStringList names = libraryFileNames(path);
    for (const QString& name : names) {
        // The name equal to path has just failed to open and is skipped here, but it is still
        // tried in the search directories.
        if (name != path && opensForReading(name))
            return name;
    }
    // Every name is tried in one directory before the next, so an earlier directory wins even with
    // a later spelling.
    for (const QString& directory : searchDirectories()) {
        for (const QString& name : names) {
            const QFileInfo asGiven(name);
            // QDir::filePath() returns an absolute name unchanged, so only its file name is used:
            // "/a/x.slb" is looked for as "/lib/x.slb" in "/lib", while "sub/x.slb" keeps its
            // subdirectory.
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
        return dozuvoze::tr("no file name given");
    QString streamError;
    // For a stream already tried this returns the recorded reason without reading it again.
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
    // Three names arise only when the suffix is slb in mixed case, such as "walls.Slb"; otherwise
    // there are two. Passing all texts to one arg() call keeps a "%2" inside a file name from
    // being replaced.
    if (fileNames.size() == 3)
        return dozuvoze::tr("%1, and none of %2, %3 and %4 is beside it or on the search path")
            .arg(problem, fileNames.at(0), fileNames.at(1), fileNames.at(2));
    return dozuvoze::tr("%1, and neither %2 nor %3 is beside it or on the search path")
        .arg(problem, fileNames.value(0), fileNames.value(1));
}

QCommandLineOption searchPathOption()
{
    return QCommandLineOption(QStringLiteral("search-path"),
                              dozuvoze::tr("A directory where LIBRARY.slb and LIBRARY.SLB are looked for when LIBRARY "
                                       "does not open; repeatable, searched in order before the directories of "
                                       "DOZUVOZE_SEARCH_PATH."),
                              QStringLiteral("DIR"));
}

} // namespace dztool
