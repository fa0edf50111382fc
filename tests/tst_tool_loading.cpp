// What the tool loads, run as a process: no Qt Svg or Qt Widgets linked, the
// module that draws SVG drawings found beside it and refused with a clear
// reason when it is missing or wrong, and no image plugin for the PNG that
// render, thumbnail and export write.

#include "PluginSupport.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;
using testsupport::ProgramRun;
using testsupport::lines;
using testsupport::runProgram;
using testsupport::runTool;

namespace {

const char kDrawing[] = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                        "<rect x='5.5' y='5.5' width='29' height='19' fill='none' stroke='#000000'/></svg>";

// The module the build put beside the tool; empty when it built none.
QString svgModuleBesideTool()
{
    const QDir toolDir = QFileInfo(testsupport::toolPath()).dir();
    const QStringList found = toolDir.entryList({QStringLiteral("dozuvoze-svg.*")}, QDir::Files);
    return found.size() == 1 ? toolDir.filePath(found.first()) : QString();
}

} // namespace

class ToolLoadingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void toolLinksNoQtSvgOrWidgets();
    void composeDrawsSvgThroughItsModule();
    void svgModuleProblemsAreTold_data();
    void svgModuleProblemsAreTold();
    void pngNeedsNoImagePlugin_data();
    void pngNeedsNoImagePlugin();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void ToolLoadingTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeFile(path("border.svg"), kDrawing));
    QVERIFY(writeFile(path("line.sld"), SlideWriter(59, 39).colour(1).vector(0, 0, 59, 39).end().bytes()));
}

// Every command pays for the libraries the tool links; Qt Svg (and the Qt
// Widgets it links) belong to the module alone.
void ToolLoadingTest::toolLinksNoQtSvgOrWidgets()
{
    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    if (ldd.isEmpty())
        QSKIP("no ldd on this system");
    const ProgramRun run = runProgram(ldd, {testsupport::toolPath()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QLatin1String("libQt5Core")), qPrintable(run.out));
    QVERIFY2(!run.out.contains(QLatin1String("libQt5Svg")), qPrintable(run.out));
    QVERIFY2(!run.out.contains(QLatin1String("libQt5Widgets")), qPrintable(run.out));
}

void ToolLoadingTest::composeDrawsSvgThroughItsModule()
{
    if (svgModuleBesideTool().isEmpty())
        QSKIP("the dozuvoze tool is built without Qt Svg");
    const ProgramRun run = runTool({"compose", path("border.svg"), "-o", path("border.sld")});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    const ProgramRun info = runTool({"info", path("border.sld")});
    QVERIFY2(info.exitCode == 0, qPrintable(info.err));
    QVERIFY2(info.out.contains(QLatin1String("AutoCAD Slide")), qPrintable(info.out));
}

// A tool copied away from its module still does everything else, and says why
// an SVG drawing cannot be composed.
void ToolLoadingTest::svgModuleProblemsAreTold_data()
{
    QTest::addColumn<QByteArray>("module"); // what lies where the module belongs; null: nothing
    QTest::addColumn<QString>("told");
    QTest::newRow("missing") << QByteArray() << "is not installed";
    QTest::newRow("not a shared object") << QByteArray("not a module\n") << "does not load";
    QTest::newRow("another shared object") << QByteArray("@library") << "is not their module";
}

void ToolLoadingTest::svgModuleProblemsAreTold()
{
    QFETCH(QByteArray, module);
    QFETCH(QString, told);
    const QString builtModule = svgModuleBesideTool();
    if (builtModule.isEmpty())
        QSKIP("the dozuvoze tool is built without Qt Svg");
    QTemporaryDir lone;
    QVERIFY(lone.isValid());
    const QString tool = lone.filePath(QStringLiteral("dozuvoze"));
    QVERIFY(QFile::copy(testsupport::toolPath(), tool));
    QVERIFY(QFile::setPermissions(tool, QFile::permissions(testsupport::toolPath())));
    const QString modulePath = lone.filePath(QFileInfo(builtModule).fileName());
    if (module == "@library") {
        // A real shared object without the module's entry point: the image plugin.
        if (!testsupport::pluginMissing().isEmpty())
            QSKIP("the image plugin is not built");
        const QDir plugins(testsupport::pluginBuildDir() + QStringLiteral("/imageformats"));
        const QStringList found = plugins.entryList({QStringLiteral("dozuvoze*")}, QDir::Files);
        QVERIFY(!found.isEmpty());
        QVERIFY(QFile::copy(plugins.filePath(found.first()), modulePath));
    } else if (!module.isNull()) {
        QVERIFY(writeFile(modulePath, module));
    }

    const ProgramRun run = runProgram(tool, {"compose", path("border.svg"), "-o", path("refused.sld")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(lines(run.err).size(), 1);
    QVERIFY2(run.err.startsWith("dozuvoze: " + path("border.svg") + ": cannot draw SVG drawings: "), qPrintable(run.err));
    QVERIFY2(run.err.contains(told) && run.err.contains(QFileInfo(builtModule).fileName()), qPrintable(run.err));
    QVERIFY(!QFile::exists(path("refused.sld")));

    // A slide as text composes without the module.
    const ProgramRun dumped = runProgram(tool, {"dump", path("line.sld"), "-o", path("line.txt")});
    QVERIFY2(dumped.exitCode == 0, qPrintable(dumped.err));
    const ProgramRun composed = runProgram(tool, {"compose", path("line.txt"), "-o", path("again.sld")});
    QVERIFY2(composed.exitCode == 0 && composed.err.isEmpty(), qPrintable(composed.err));
    QCOMPARE(readFile(path("again.sld")), readFile(path("line.sld")));
    QFile::remove(path("again.sld"));
}

// The loader's own record of the files it opens (glibc's LD_DEBUG) shows whether
// Qt loaded an image plugin; a JPEG, which Qt Gui does not write itself, shows
// that the record sees plugins at all.
void ToolLoadingTest::pngNeedsNoImagePlugin_data()
{
    QTest::addColumn<QStringList>("arguments"); // @name: a file in the work folder
    QTest::addColumn<bool>("pluginLoaded");
    QTest::newRow("render") << QStringList{"render", "@line.sld", "-o", "@line.png"} << false;
    QTest::newRow("thumbnail") << QStringList{"thumbnail", "@line.sld", "@thumb.png", "64"} << false;
    QTest::newRow("export") << QStringList{"export", "@line.sld", "-o", "@exported"} << false;
    QTest::newRow("render to JPEG") << QStringList{"render", "@line.sld", "-o", "@line.jpg"} << true;
}

void ToolLoadingTest::pngNeedsNoImagePlugin()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, pluginLoaded);
#ifndef Q_OS_LINUX
    QSKIP("the loader's record of opened files is glibc's");
#endif
    for (QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('@')))
            argument = path(argument.mid(1));
    }
    QTemporaryDir record;
    QVERIFY(record.isValid());
    QProcessEnvironment environment = testsupport::localeEnvironment();
    environment.insert("LD_DEBUG", "files");
    environment.insert("LD_DEBUG_OUTPUT", record.filePath(QStringLiteral("loaded")));
    const ProgramRun run = runTool(arguments, environment);
    if (pluginLoaded && run.exitCode != 0)
        QSKIP("this Qt has no JPEG plugin");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QByteArray loaded;
    for (const QString& name : QDir(record.path()).entryList(QDir::Files))
        loaded += readFile(record.filePath(name));
    if (loaded.isEmpty())
        QSKIP("the loader keeps no record of the files it opens");
    QCOMPARE(loaded.contains("/imageformats/"), pluginLoaded);
}

DOZUVOZE_TEST_MAIN_REQUIRING(ToolLoadingTest, testsupport::toolMissing())

#include "tst_tool_loading.moc"
