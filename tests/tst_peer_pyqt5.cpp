// A Qt program none of our code is in: Debian's PyQt5, with QT_PLUGIN_PATH at the
// plugin folder of a fresh install prefix, reads every real slide with
// QImage(path) and at a scaled size on black, and every slide of each real slide
// library through QImageReader. The pixels must be those of `dozuvoze render` at
// the same size and background, and of the library's own readable drawing; the
// libraries must give every slide with its name.

#include "DoZuvoze.h"
#include "Fixtures.h"
#include "PluginSupport.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;

namespace {

// The Python script, the tool and the library's own drawing all get this size and the background
// below. They must share them, or the pictures could not be compared pixel by pixel.
const QSize kScaledSize(320, 240);
const char kScaledBackground[] = "black";

// Debian's PyQt5 belongs to Debian's python3, which another python3 earlier on
// PATH (a virtual environment, say) may hide.
QString pythonWithPyQt5()
{
    QStringList candidates = {QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    // Each candidate is tried by really importing the module, and the first that succeeds wins. A
    // python3 that does not exist fails to start, which makes waitForFinished() return false.
    for (const QString& python : candidates) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import PyQt5.QtGui")});
        // The exit status is looked at before the exit code, because the code means nothing after
        // a crash.
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return QString();
}

// Returns the reason for skipping, or an empty string when the test can run. The search for PyQt5
// comes last because it starts processes, while the build settings are known at compile time.
QString requirementsMissing()
{
    const QString missing = testsupport::firstMissing({testsupport::realDataMissing(), testsupport::pluginMissing()});
    if (!missing.isEmpty())
        return missing;
#ifdef DOZUVOZE_ASAN
    return QStringLiteral("the plugin is built with AddressSanitizer, which python3 cannot load");
#endif
#ifndef DOZUVOZE_TOOL_PATH
    return QStringLiteral("the tool is not built");
#endif
    if (pythonWithPyQt5().isEmpty())
        return QStringLiteral("no python3 can import PyQt5 (Debian package python3-pyqt5)");
    return QString();
}

} // namespace

class PeerPyQt5Test : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slides_data();
    void slides();
    void libraries_data();
    void libraries();

private:
    // The tool's picture of a slide file or of a library's entry; null when it fails.
    QImage render(const QStringList& what, const QStringList& options);
    QJsonObject reportOf(const QString& path) const;

    // Holds the install prefix, the pictures the Python script writes and those of render(), and
    // is removed with the test object.
    QTemporaryDir m_work;
    QString m_prefix;
    QString m_tool;
    // What the Python script saw, filled once by initTestCase() and only read by the tests after
    // it.
    QJsonObject m_report;
    // Numbers the files of render(), so that a picture left by an earlier call can't be taken for
    // the result of a later one.
    int m_rendered = 0;
};

// Installs the build into an empty prefix and runs the Python script once over all real files; the
// tests then only look up their file in the report. QtTest runs none of them when a check in here
// fails.
void PeerPyQt5Test::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_prefix = m_work.filePath(QStringLiteral("prefix"));
    const QString installed = testsupport::installBuildTree(m_prefix);
    QVERIFY2(installed.isEmpty(), qPrintable(installed));
    const QString pluginDir = testsupport::installedPluginDir(m_prefix);
    // Checked before Python starts, since a missing plugin would otherwise show up only as formats
    // that can't be read.
    QVERIFY2(!QDir(pluginDir + QStringLiteral("/imageformats")).entryList({"*.so"}, QDir::Files).isEmpty(),
             qPrintable(QStringLiteral("no plugin installed in %1/imageformats").arg(pluginDir)));
    m_tool = m_prefix + QStringLiteral("/bin/dozuvoze");
    QVERIFY(QFileInfo(m_tool).isExecutable());

    const QString output = m_work.filePath(QStringLiteral("pyqt5"));
    QVERIFY(QDir().mkpath(output));
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable is set for the Python process alone; render() builds its own environment
    // without adding it.
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), pluginDir);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    python.setProcessEnvironment(environment);
    // The script takes its arguments in this order: output folder, size as "320x240", background
    // name, then the files.
    QStringList arguments = {QStringLiteral(DOZUVOZE_SOURCE_DIR "/tests/peers/read_with_pyqt5.py"), output,
                             QStringLiteral("%1x%2").arg(kScaledSize.width()).arg(kScaledSize.height()),
                             QString::fromLatin1(kScaledBackground)};
    arguments << testsupport::realDataFiles({"sld", "slb"});
    python.start(pythonWithPyQt5(), arguments);
    // Ten minutes, because this one run reads every slide and every library.
    QVERIFY(python.waitForFinished(600000));
    const QByteArray errors = python.readAllStandardError();
    QVERIFY2(python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0, errors.constData());
    QJsonParseError parsed;
    // Standard output has to be pure JSON, so a stray message printed there fails the parse check
    // below.
    m_report = QJsonDocument::fromJson(python.readAllStandardOutput(), &parsed).object();
    QVERIFY2(parsed.error == QJsonParseError::NoError, qPrintable(parsed.errorString()));
    const QJsonArray formats = m_report.value(QStringLiteral("formats")).toArray();
    QVERIFY(formats.contains(QStringLiteral("sld")) && formats.contains(QStringLiteral("slb")));
    const QJsonArray mimeTypes = m_report.value(QStringLiteral("mimeTypes")).toArray();
    QVERIFY(mimeTypes.contains(QStringLiteral("image/vnd.sld")));
    QVERIFY(mimeTypes.contains(QStringLiteral("application/x-slide-library")));
}

// Here what is either a slide file alone, or a library followed by the name of an entry. The
// options go after the output file on the command line.
QImage PeerPyQt5Test::render(const QStringList& what, const QStringList& options)
{
    // The counter is raised before use, so the first picture is render-1.png.
    const QString png = m_work.filePath(QStringLiteral("render-%1.png").arg(++m_rendered));
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(environment);
    tool.start(m_tool, QStringList{QStringLiteral("render")} + what + QStringList{QStringLiteral("-o"), png} + options);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QImage();
    return QImage(png);
}

// Paths are compared as plain text, so the script has to report each one exactly as it was passed.
// A path that is not found gives an empty object, and the check of its format then fails in the
// calling test.
QJsonObject PeerPyQt5Test::reportOf(const QString& path) const
{
    for (const QJsonValue& file : m_report.value(QStringLiteral("files")).toArray()) {
        if (file.toObject().value(QStringLiteral("path")).toString() == path)
            return file.toObject();
    }
    return QJsonObject();
}

// One row for each slide file: the short file name labels the row and the full path is its data.
void PeerPyQt5Test::slides_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& path : testsupport::realDataFiles({"sld"}))
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

void PeerPyQt5Test::slides()
{
    QFETCH(QString, path);
    const QJsonObject seen = reportOf(path);
    QCOMPARE(seen.value(QStringLiteral("format")).toString(), QStringLiteral("sld"));
    const QImage own(seen.value(QStringLiteral("qimage")).toString());
    const QImage scaled(seen.value(QStringLiteral("scaled")).toString());
    // A picture that was not read leaves a null image here, and the script's own error text
    // becomes the message.
    QVERIFY2(!own.isNull() && !scaled.isNull(), qPrintable(seen.value(QStringLiteral("error")).toString()));
    const QJsonArray size = seen.value(QStringLiteral("size")).toArray();
    // The size the reader announces must be that of the picture it then delivers.
    QCOMPARE(QSize(size.at(0).toInt(), size.at(1).toInt()), own.size());
    QCOMPARE(scaled.size(), kScaledSize);

    // First against the library's drawing made in this process, then against the installed tool,
    // each at the slide's own size and at the scaled size.
    QVERIFY(testsupport::samePixels(own, testsupport::readableDrawingOfFile(path)));
    QVERIFY(testsupport::samePixels(scaled, testsupport::readableDrawingOfFile(path, kScaledSize, QColor(kScaledBackground))));

    QVERIFY(testsupport::samePixels(own, render({path}, {})));
    QVERIFY(testsupport::samePixels(scaled, render({path}, {"--size", QStringLiteral("%1x%2").arg(kScaledSize.width()).arg(kScaledSize.height()),
                                                            "--background", QString::fromLatin1(kScaledBackground)})));
}

void PeerPyQt5Test::libraries_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& path : testsupport::realDataFiles({"slb"}))
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

// Takes the library's directory as the reference for the number, order and names of the slides,
// then compares each picture twice: with the entry drawn in this process, and with the tool's
// picture of the same name.
void PeerPyQt5Test::libraries()
{
    QFETCH(QString, path);
    const QJsonObject seen = reportOf(path);
    QCOMPARE(seen.value(QStringLiteral("format")).toString(), QStringLiteral("slb"));
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    QCOMPARE(directory.kind, dz::LibraryKind::SlideLibrary);
    QCOMPARE(seen.value(QStringLiteral("count")).toInt(), directory.entries.size());
    const QJsonArray images = seen.value(QStringLiteral("images")).toArray();
    // The loop below uses the same index for the images and the directory entries, so their counts
    // must agree first.
    QCOMPARE(images.size(), directory.entries.size());
    for (int i = 0; i < images.size(); ++i) {
        const QJsonObject image = images.at(i).toObject();
        const QString name = directory.entries.at(i).name;
        QCOMPARE(image.value(QStringLiteral("name")).toString(), name);
        const QImage picture(image.value(QStringLiteral("png")).toString());
        QVERIFY2(!picture.isNull(), qPrintable(image.value(QStringLiteral("error")).toString()));
        // The library's lookup finds the first slide of a name.
        QCOMPARE(directory.find(name), i);
        // The slide is fetched by name, which gives entry i only because the check above showed
        // that the lookup leads there. In a library with entries A, B, A the last one would
        // already have failed, as A is found at 0.
        SlideStruct slide{};
        QVERIFY(CDoZuvoze::KTLB_GetSLDandStruct(&slide, path, name));
        const QImage expected = testsupport::readableDrawing(slide, testsupport::slideOwnSize(slide));
        // Released before the comparisons, because a failing QVERIFY2 returns from the function at
        // once and would skip the release. The expected picture is already drawn by then.
        CDoZuvoze::DestroySlideData(&slide);
        QVERIFY2(testsupport::samePixels(picture, expected), qPrintable(name));
        QVERIFY2(testsupport::samePixels(picture, render({path, name}, {})), qPrintable(name));
    }
    // QImage(path) is the first slide.
    QVERIFY(testsupport::samePixels(QImage(seen.value(QStringLiteral("qimage")).toString()),
                                    QImage(images.at(0).toObject().value(QStringLiteral("png")).toString())));
}

DOZUVOZE_TEST_MAIN_REQUIRING(PeerPyQt5Test, requirementsMissing())

#include "tst_peer_pyqt5.moc"
