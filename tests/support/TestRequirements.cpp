/*
 * Finds out whether a test's outside needs are met and turns the answer into a process exit code.
 * The ...Missing functions return an empty string for "met", which lets firstMissing chain them
 * and execUnlessMissing decide whether the test object runs at all.
 */
#include "TestRequirements.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace testsupport {

QString realDataDir()
{
    // A variable set to an empty string counts as not set.
    const QString fromEnvironment = qEnvironmentVariable("DOZUVOZE_REALDATA_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(DOZUVOZE_DEFAULT_REALDATA_DIR) : fromEnvironment;
}

QString realDataMissing()
{
    const QDir dir(realDataDir());
    // Only files directly in the folder count; one that holds nothing but subfolders is reported
    // as missing.
    if (dir.exists() && !dir.isEmpty(QDir::Files))
        return QString();
    return QStringLiteral("no real data in %1 (set DOZUVOZE_REALDATA_DIR to the folder that holds them)")
        .arg(QDir::toNativeSeparators(dir.absolutePath()));
}

QString programMissing(const QString& program)
{
    if (!QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    return QStringLiteral("%1 is not installed").arg(program);
}

QString firstMissing(std::initializer_list<QString> reasons)
{
    for (const QString& reason : reasons) {
        if (!reason.isEmpty())
            return reason;
    }
    return QString();
}

int execUnlessMissing(QObject* testObject, const QString& missing, int argc, char** argv)
{
    if (!missing.isEmpty()) {
        std::printf("SKIP   : %s: %s\n", testObject->metaObject()->className(), qPrintable(missing));
        return kSkipExitCode;
    }
    return QTest::qExec(testObject, argc, argv) == 0 ? 0 : 1;
}

} // namespace testsupport
