// What an install puts where for Qt programs and the desktop, checked in a
// fresh prefix: the image plugin in Qt's plugin folder, loadable from there; the
// thumbnailer entry, whose command line works with the installed tool as a
// thumbnailer runs it; the KImageIO service files and the shared MIME package,
// naming the formats and types the plugin really has, and the types Qt's
// QMimeDatabase gives files by the installed package.

#include "CDoZuvoze.h"
#include "Fixtures.h"
#include "PluginSupport.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QJsonArray>
#include <QMimeDatabase>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QtTest>

using namespace testwriters;

namespace {

// The keys of a desktop entry's group, as freedesktop's entry format has them.
QMap<QString, QString> desktopEntry(const QString& path, const QString& group)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QString current;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            current = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
        else if (current == group && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1).trimmed());
    }
    return keys;
}

QStringList listOf(const QString& value)
{
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The MIME types a shared MIME package declares, with their aliases.
QStringList declaredTypes(const QString& path)
{
    QStringList types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && (xml.name() == QLatin1String("mime-type") || xml.name() == QLatin1String("alias")))
            types << xml.attributes().value(QStringLiteral("type")).toString();
    }
    return xml.hasError() ? QStringList() : types;
}

} // namespace

class DesktopFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installedLayout_data();
    void installedLayout();
    void installedPluginLoads();
    void managerDesktopEntry();
    void thumbnailer_data();
    void thumbnailer();
    void serviceFiles();
    void mimePackage();
    void typesByContent_data();
    void typesByContent();

private:
    QString installed(const QString& relative) const { return m_prefix + QLatin1Char('/') + relative; }
    QString pluginFile() const;

    QTemporaryDir m_work;
    QString m_prefix;
};

void DesktopFilesTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_prefix = m_work.filePath(QStringLiteral("prefix"));
    const QString failed = testsupport::installBuildTree(m_prefix);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    testsupport::usePluginFromBuildTree();
    // Before the first QMimeDatabase: the installed package among the system's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(installed(QStringLiteral("share"))));
}

QString DesktopFilesTest::pluginFile() const
{
    const QDir dir(testsupport::installedPluginDir(m_prefix) + QStringLiteral("/imageformats"));
    const QStringList plugins = dir.entryList({QStringLiteral("*.so")}, QDir::Files);
    return plugins.size() == 1 ? dir.filePath(plugins.first()) : QString();
}

void DesktopFilesTest::installedLayout_data()
{
    QTest::addColumn<QString>("relative");
    for (const char* file : {"share/mime/packages/dozuvoze.xml", "share/thumbnailers/dozuvoze.thumbnailer",
                             "share/kservices5/qimageioplugins/dozuvoze-sld.desktop",
                             "share/kservices5/qimageioplugins/dozuvoze-slb.desktop", "bin/dozuvoze"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void DesktopFilesTest::installedLayout()
{
    QFETCH(QString, relative);
    QVERIFY2(QFileInfo(installed(relative)).isFile(), qPrintable(relative));
}

// The plugin lies alone in Qt's plugin folder under the prefix and loads from
// there, finding the library in the prefix's lib/.
void DesktopFilesTest::installedPluginLoads()
{
    const QString path = pluginFile();
    QVERIFY2(!path.isEmpty(), "not exactly one plugin in the installed imageformats folder");
    QPluginLoader loader(path);
    QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(),
             QStringLiteral("org.qt-project.Qt.QImageIOHandlerFactoryInterface"));
    const QJsonArray keys = loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
    QCOMPARE(keys, QJsonArray({"sld", "slb"}));
    QVERIFY2(qobject_cast<QImageIOPlugin*>(loader.instance()), qPrintable(loader.errorString()));
}

// The entry's command, run as thumbnailers run it: %i the input, %o the output,
// %s the size. Tumbler makes the output file first, keeps it open and reads the
// picture through that descriptor; other thumbnailers name a file that is not
// there yet, or an outdated thumbnail that is longer than the new one. Slides
// are drawn at the size asked (the very pixels of drawing at that size, not a
// larger picture shrunk), libraries as a sheet of slides.
void DesktopFilesTest::thumbnailer_data()
{
    QTest::addColumn<bool>("library");
    QTest::addColumn<bool>("heldOpen");
    QTest::addColumn<QByteArray>("before"); // what the held file holds before the run
    for (const bool library : {false, true}) {
        const char* kind = library ? "library" : "slide";
        QTest::addRow("%s, new output", kind) << library << false << QByteArray();
        QTest::addRow("%s, output held open", kind) << library << true << QByteArray();
        QTest::addRow("%s, output held open over a longer file", kind) << library << true << QByteArray(100000, 'x');
    }
}

void DesktopFilesTest::thumbnailer()
{
    QFETCH(bool, library);
    QFETCH(bool, heldOpen);
    QFETCH(QByteArray, before);
    const QMap<QString, QString> entry =
        desktopEntry(installed(QStringLiteral("share/thumbnailers/dozuvoze.thumbnailer")), QStringLiteral("Thumbnailer Entry"));
    QCOMPARE(entry.value(QStringLiteral("TryExec")), QStringLiteral("dozuvoze"));
    QCOMPARE(listOf(entry.value(QStringLiteral("MimeType"))),
             QStringList({"image/vnd.sld", "application/x-slide-library", "application/x-image-library"}));

    const QByteArray wide = SlideWriter(199, 99).colour(1).vector(0, 0, 199, 99).end().bytes();
    const QString input = m_work.filePath(library ? QStringLiteral("pair.slb") : QStringLiteral("wide.sld"));
    QVERIFY(writeFile(input, library ? slideLibrary({{"WIDE", wide}, {"WIDE2", wide}}) : wide));
    QString output = m_work.filePath(QStringLiteral("thumbnail-new"));
    QFile::remove(output);
    QTemporaryFile held(m_work.filePath(QStringLiteral("tumbler-XXXXXX")));
    if (heldOpen) {
        QVERIFY(held.open());
        QCOMPARE(held.write(before), qint64(before.size()));
        QVERIFY(held.flush() && held.seek(0));
        output = held.fileName();
    }
    QStringList command = entry.value(QStringLiteral("Exec")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(!command.isEmpty());
    QCOMPARE(command.takeFirst(), QStringLiteral("dozuvoze"));
    for (QString& argument : command)
        argument.replace(QLatin1String("%i"), input).replace(QLatin1String("%o"), output).replace(QLatin1String("%s"), QLatin1String("128"));
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(environment);
    tool.start(installed(QStringLiteral("bin/dozuvoze")), command);
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, tool.readAllStandardError().constData());
    // Read as its caller reads it: through the descriptor opened before the run.
    const QByteArray png = heldOpen ? held.readAll() : readFile(output);
    // Nothing of what the file held before is left after the picture.
    QVERIFY(png.endsWith(QByteArray::fromHex("49454e44ae426082")));
    const QImage thumbnail = QImage::fromData(png, "PNG");
    if (!library) {
        QCOMPARE(thumbnail.size(), QSize(128, 64));
        SlideStruct slide{};
        QVERIFY(CDoZuvoze::OpenSlideFile(input, &slide));
        const QImage expected = testsupport::readableDrawing(slide, QSize(128, 64));
        CDoZuvoze::DestroySlideData(&slide);
        QVERIFY(testsupport::samePixels(thumbnail, expected));
        return;
    }
    // Two slides side by side in one row, centred: the top and bottom stay white.
    QCOMPARE(thumbnail.size(), QSize(128, 128));
    int redLeft = 0;
    int redRight = 0;
    int edgesNotWhite = 0;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            const QRgb pixel = thumbnail.pixel(x, y);
            if (y < 16 || y >= 112)
                edgesNotWhite += pixel != qRgb(255, 255, 255);
            else if (pixel == qRgb(255, 0, 0))
                ++(x < 64 ? redLeft : redRight);
        }
    }
    QVERIFY2(redLeft > 20 && redRight > 20, qPrintable(QStringLiteral("%1 %2").arg(redLeft).arg(redRight)));
    QCOMPARE(edgesNotWhite, 0);
}

// KDE's KImageIO learns formats from these files: each names a format the plugin
// reads and the MIME type the plugin gives it.
void DesktopFilesTest::serviceFiles()
{
    const QDir dir(installed(QStringLiteral("share/kservices5/qimageioplugins")));
    const QStringList files = dir.entryList({QStringLiteral("*.desktop")}, QDir::Files);
    QCOMPARE(files.size(), 2);
    QStringList formats;
    for (const QString& file : files) {
        const QMap<QString, QString> entry = desktopEntry(dir.filePath(file), QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Service"));
        QCOMPARE(entry.value(QStringLiteral("X-KDE-ServiceTypes")), QStringLiteral("QImageIOPlugins"));
        QCOMPARE(entry.value(QStringLiteral("X-KDE-Read")), QStringLiteral("true"));
        QCOMPARE(entry.value(QStringLiteral("X-KDE-Write")), QStringLiteral("false"));
        const QByteArray format = entry.value(QStringLiteral("X-KDE-ImageFormat")).toLatin1();
        const QByteArray mimeType = entry.value(QStringLiteral("X-KDE-MimeType")).toLatin1();
        QVERIFY2(QImageReader::imageFormatsForMimeType(mimeType).contains(format), qPrintable(file));
        formats << QString::fromLatin1(format);
    }
    formats.sort();
    QCOMPARE(formats, QStringList({"slb", "sld"}));
}

// The manager's desktop entry starts the installed program on slides, slide
// libraries and image libraries, types the MIME package declares, and names its
// installed icon.
void DesktopFilesTest::managerDesktopEntry()
{
#ifdef DOZUVOZE_MANAGER_BUILT
    const QMap<QString, QString> entry =
        desktopEntry(installed(QStringLiteral("share/applications/dozuvoze-manager.desktop")), QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QVERIFY(entry.value(QStringLiteral("Exec")).startsWith(QLatin1String("dozuvoze-manager ")));
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/dozuvoze-manager"))).isExecutable());
    QVERIFY(QFileInfo(installed(QStringLiteral("share/icons/hicolor/scalable/apps/")
                                + entry.value(QStringLiteral("Icon")) + QStringLiteral(".svg")))
                .isFile());
    const QStringList claimed = listOf(entry.value(QStringLiteral("MimeType")));
    QCOMPARE(claimed, QStringList({"image/vnd.sld", "application/x-slide-library", "application/x-image-library"}));
    const QStringList declared = declaredTypes(installed(QStringLiteral("share/mime/packages/dozuvoze.xml")));
    for (const QString& type : claimed)
        QVERIFY2(declared.contains(type), qPrintable(type));
#else
    QSKIP("the manager is not built");
#endif
}

// The package declares every MIME type the plugin and the thumbnailer name, and
// the older names of slides as aliases.
void DesktopFilesTest::mimePackage()
{
    const QStringList declared = declaredTypes(installed(QStringLiteral("share/mime/packages/dozuvoze.xml")));
    QVERIFY(!declared.isEmpty());
    for (const QByteArray& format : {QByteArray("sld"), QByteArray("slb")}) {
        bool named = false;
        for (const QByteArray& mimeType : QImageReader::supportedMimeTypes()) {
            if (QImageReader::imageFormatsForMimeType(mimeType).contains(format)) {
                QVERIFY2(declared.contains(QString::fromLatin1(mimeType)), mimeType.constData());
                named = true;
            }
        }
        QVERIFY(named);
    }
    for (const char* alias : {"image/x-sld", "application/x-sld"})
        QVERIFY(declared.contains(QLatin1String(alias)));
}

// What Qt programs and KDE take a file for, by name and content, with the
// installed package.
void DesktopFilesTest::typesByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");
    for (const testsupport::MimeSample& file : testsupport::mimeSamples()) {
        // Qt goes by a single glob that matches.
        if (!file.byContentAgainstAGlob)
            QTest::newRow(qPrintable(file.name)) << file.name << file.bytes << file.type;
    }
}

void DesktopFilesTest::typesByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    const QString path = m_work.filePath(QStringLiteral("typed/") + name);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(writeFile(path, bytes));
    const QMimeDatabase types;
    QCOMPARE(types.mimeTypeForFile(path).name(), type);
    // The bytes alone: a style descriptor may be only XML, its parent type.
    const QString byContent = types.mimeTypeForData(bytes).name();
    QVERIFY2(byContent == type || types.mimeTypeForName(type).inherits(byContent), qPrintable(byContent));
    QCOMPARE(types.mimeTypeForFileNameAndData(name, bytes).name(), type);
}

#ifdef DOZUVOZE_TOOL_PATH
DOZUVOZE_TEST_MAIN_REQUIRING(DesktopFilesTest, testsupport::pluginMissing())
#else
DOZUVOZE_TEST_MAIN_REQUIRING(DesktopFilesTest, QStringLiteral("the tool is not built"))
#endif

#include "tst_desktopfiles.moc"
