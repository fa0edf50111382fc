// What one add opens, as strace sees the tool: the library once to read it and
// once for its lock, the source, the backup beside an image library, and the
// new file beside the library (unnamed, O_TMPFILE, or a named temporary one);
// nothing else in the library's folder, and the library never for writing.

#include <QtTest>

#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include "ImageLibrary.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace testwriters;

namespace {

// One successful open of a file in the folder, as strace wrote it.
struct Open
{
    QString file;  // its name in the folder; the folder itself for O_TMPFILE
    QString flags; // as strace spells them: O_RDONLY|O_CLOEXEC
};

// The opens that succeeded on files in folder (relative paths are the tool's
// working folder, which is folder too).
QVector<Open> opensIn(const QString& log, const QString& folder)
{
    QVector<Open> opens;
    static const QRegularExpression line(
        QStringLiteral("open(?:at)?\\((?:AT_FDCWD, )?\"([^\"]*)\", ([A-Z_|]+)(?:, 0[0-7]+)?\\) = (-?\\d+)"));
    for (const QString& text : log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch() || match.captured(3).startsWith(QLatin1Char('-')))
            continue;
        const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(match.captured(1)));
        if (path == folder)
            opens.append({QStringLiteral("."), match.captured(2)});
        else if (QFileInfo(path).absolutePath() == folder)
            opens.append({QFileInfo(path).fileName(), match.captured(2)});
    }
    return opens;
}

bool hasFlag(const Open& open, const char* flag)
{
    return open.flags.split(QLatin1Char('|')).contains(QLatin1String(flag));
}

} // namespace

class ToolOpensTest : public QObject
{
    Q_OBJECT

private slots:
    void addOpensTheLibraryOnce_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("backup");
        const QByteArray slide = sampleSlideFiles().value(0).second;
        QTest::newRow("slide library") << QStringLiteral("plans.slb") << slideLibrary({entry("ONE", slide)})
                                       << QStringList() << QString();
        QTest::newRow("image library")
            << QStringLiteral("pics.lib") << imageLibrary({entry("one", slide, kImageTypeSlide)})
            << QStringList{QStringLiteral("--type"), QStringLiteral("slide")} << QStringLiteral("pics.bak");
        QTest::newRow("image library, replace")
            << QStringLiteral("pics.lib") << imageLibrary({entry("new", slide, kImageTypeSlide)})
            << QStringList{QStringLiteral("--type"), QStringLiteral("slide"), QStringLiteral("--replace")}
            << QStringLiteral("pics.bak");
    }

    void addOpensTheLibraryOnce()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, arguments);
        QFETCH(QString, backup);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = QDir(dir.path()).canonicalPath();
        QVERIFY(writeFile(QDir(folder).filePath(library), bytes));
        QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("new.sld")), sampleSlideFiles().value(1).second));
        const QString log = QDir(folder).filePath(QStringLiteral("strace.log"));

        // LeakSanitizer cannot run under ptrace; the opens are what counts here.
        QProcessEnvironment environment = testsupport::localeEnvironment();
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        const testsupport::ProgramRun run = testsupport::runProgram(
            QStringLiteral("strace"),
            QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                        QStringLiteral("trace=open,openat"), QStringLiteral("-o"), log, testsupport::toolPath(),
                        QStringLiteral("add"), library, QStringLiteral("new"), QStringLiteral("new.sld")}
                + arguments,
            folder, environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        int reads = 0;
        int locks = 0;
        for (const Open& open : opensIn(QString::fromLocal8Bit(readFile(log)), folder)) {
            if (open.file == library) {
                // Never written in place: the new library is a file of its own.
                QVERIFY2(hasFlag(open, "O_RDONLY"), qPrintable(open.flags));
                // The lock's open does not wait for a FIFO's writer.
                ++(hasFlag(open, "O_NONBLOCK") ? locks : reads);
            } else if (open.file == QLatin1String(".")) {
                QVERIFY2(hasFlag(open, "O_TMPFILE"), qPrintable(open.flags));
            } else {
                const bool temporary = open.file.startsWith(QLatin1Char('.') + library + QLatin1Char('.'))
                    && open.file.endsWith(QLatin1String(".tmp"));
                QVERIFY2(open.file == QLatin1String("new.sld") || (!backup.isEmpty() && open.file == backup) || temporary,
                         qPrintable(open.file));
            }
        }
        QCOMPARE(reads, 1);
        QCOMPARE(locks, 1);
    }
};

DOZUVOZE_TEST_MAIN_REQUIRING(ToolOpensTest, testsupport::firstMissing({testsupport::toolMissing(),
                                                                       testsupport::programMissing(QStringLiteral("strace"))}))

#include "tst_tool_opens.moc"
