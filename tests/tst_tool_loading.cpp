// What the tool loads, run as a process: no Qt Svg or Qt Widgets linked, the
// library's module that draws SVG drawings found beside the library or in the
// module folder below it and refused with a clear reason when it is missing or
// wrong, and no image plugin for the PNG that render, thumbnail and export write.

#include "DzSlideFromSvg.h"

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

// The module the build put beside the library; empty when it built none.
QString svgModuleBesideLibrary()
{
    const QString beside = dz::svgModulePlaces().value(0);
    return !beside.isEmpty() && QFileInfo(beside).isFile() ? beside : QString();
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

// Every command, and every program of the library, pays for the libraries they
// link; Qt Svg (and the Qt Widgets it links) belong to the module alone.
void ToolLoadingTest::toolLinksNoQtSvgOrWidgets()
{
    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    if (ldd.isEmpty())
        QSKIP("no ldd on this system");
    QStringList linkers{testsupport::toolPath()};
    const QString module = svgModuleBesideLibrary();
    if (!module.isEmpty()) {
        const QDir libraryDir = QFileInfo(module).dir();
        for (const QString& library : libraryDir.entryList({QStringLiteral("libDoZuvoze.so.?")}, QDir::Files))
            linkers += libraryDir.filePath(library);
    }
    for (const QString& linker : linkers) {
        const ProgramRun run = runProgram(ldd, {linker});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QLatin1String("libQt5Core")), qPrintable(linker + run.out));
        QVERIFY2(!run.out.contains(QLatin1String("libQt5Svg")), qPrintable(linker + run.out));
        QVERIFY2(!run.out.contains(QLatin1String("libQt5Widgets")), qPrintable(linker + run.out));
    }
}

void ToolLoadingTest::composeDrawsSvgThroughItsModule()
{
    if (svgModuleBesideLibrary().isEmpty())
        QSKIP("the library is built without Qt Svg");
    const ProgramRun run = runTool({"compose", path("border.svg"), "-o", path("border.sld")});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
    const ProgramRun info = runTool({"info", path("border.sld")});
    QVERIFY2(info.exitCode == 0, qPrintable(info.err));
    QVERIFY2(info.out.contains(QLatin1String("AutoCAD Slide")), qPrintable(info.out));
}

// A tool and library copied away from the module still do everything else, and
// say why an SVG drawing cannot be composed; the module in the folder below the
// library, where it is installed, is found there.
void ToolLoadingTest::svgModuleProblemsAreTold_data()
{
    QTest::addColumn<QByteArray>("module"); // what lies where the module belongs; null: nothing
    QTest::addColumn<QString>("place");     // where, relative to the library's folder
    QTest::addColumn<QString>("told");      // empty: the drawing is composed
    QTest::newRow("missing") << QByteArray() << "" << "is not installed";
    QTest::newRow("not a shared object") << QByteArray("not a module\n") << "" << "does not load";
    QTest::newRow("another shared object") << QByteArray("@library") << "" << "is not their module";
    QTest::newRow("in the module folder") << QByteArray("@module") << "dozuvoze" << "";
    QTest::newRow("not a shared object in the module folder")
        << QByteArray("not a module\n") << "dozuvoze" << "does not load";
}

void ToolLoadingTest::svgModuleProblemsAreTold()
{
    QFETCH(QByteArray, module);
    QFETCH(QString, place);
    QFETCH(QString, told);
#ifndef Q_OS_LINUX
    QSKIP("the copied library is found through LD_LIBRARY_PATH");
#endif
    const QString builtModule = svgModuleBesideLibrary();
    if (builtModule.isEmpty())
        QSKIP("the library is built without Qt Svg");
    QTemporaryDir lone;
    QVERIFY(lone.isValid());
    const QDir libraryDir = QFileInfo(builtModule).dir();
    // Laid out as installed: the tool in bin/, the library in lib/.
    QVERIFY(QDir(lone.path()).mkpath(QStringLiteral("bin")) && QDir(lone.path()).mkpath(QStringLiteral("lib/") + place));
    const QString tool = lone.filePath(QStringLiteral("bin/dozuvoze"));
    QVERIFY(QFile::copy(testsupport::toolPath(), tool));
    QVERIFY(QFile::setPermissions(tool, QFile::permissions(testsupport::toolPath())));
    const QString lib = lone.filePath(QStringLiteral("lib"));
    const QStringList libraries = libraryDir.entryList({QStringLiteral("libDoZuvoze.so.?")}, QDir::Files);
    QCOMPARE(libraries.size(), 1);
    QVERIFY(QFile::copy(libraryDir.filePath(libraries.first()), QDir(lib).filePath(libraries.first())));
    const QString modulePath = QDir(QDir(lib).filePath(place)).filePath(QFileInfo(builtModule).fileName());
    if (module == "@library") {
        // A real shared object without the module's entry point: the image plugin.
        if (!testsupport::pluginMissing().isEmpty())
            QSKIP("the image plugin is not built");
        const QDir plugins(testsupport::pluginBuildDir() + QStringLiteral("/imageformats"));
        const QStringList found = plugins.entryList({QStringLiteral("dozuvoze*")}, QDir::Files);
        QVERIFY(!found.isEmpty());
        QVERIFY(QFile::copy(plugins.filePath(found.first()), modulePath));
    } else if (module == "@module") {
        QVERIFY(QFile::copy(builtModule, modulePath));
    } else if (!module.isNull()) {
        QVERIFY(writeFile(modulePath, module));
    }
    // The copied library comes before the build tree's, which the tool's runpath names.
    QProcessEnvironment environment = testsupport::localeEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), lib);

    const ProgramRun run = runProgram(tool, {"compose", path("border.svg"), "-o", path("refused.sld")}, QString(),
                                      environment);
    if (told.isEmpty()) {
        QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
        QVERIFY(QFile::exists(path("refused.sld")));
        QFile::remove(path("refused.sld"));
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(lines(run.err).size(), 1);
    QVERIFY2(run.err.startsWith("dozuvoze: " + path("border.svg") + ": cannot draw SVG drawings: "), qPrintable(run.err));
    QVERIFY2(run.err.contains(told) && run.err.contains(QFileInfo(builtModule).fileName()), qPrintable(run.err));
    QVERIFY(!QFile::exists(path("refused.sld")));

    // A slide as text composes without the module.
    const ProgramRun dumped = runProgram(tool, {"dump", path("line.sld"), "-o", path("line.txt")}, QString(), environment);
    QVERIFY2(dumped.exitCode == 0, qPrintable(dumped.err));
    const ProgramRun composed =
        runProgram(tool, {"compose", path("line.txt"), "-o", path("again.sld")}, QString(), environment);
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
