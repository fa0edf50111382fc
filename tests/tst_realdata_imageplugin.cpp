// Every real slide and slide library through the image plugin in this process,
// from the file and from a pipe (so also under the sanitizers, where no foreign
// client can load the plugin): a slide is the library's readable drawing, a
// library gives every slide, named, in directory order. At a thumbnail size, as
// a reader that asks for one gets it, each is the library's drawing at that size.

#include "DoZuvoze.h"
#include "Fixtures.h"
#include "PluginSupport.h"
#include "TestRequirements.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QtTest>

class RealDataImagePluginTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyFile_data();
    void everyFile();
    void thumbnailSize_data();
    void thumbnailSize();
};

void RealDataImagePluginTest::initTestCase()
{
    testsupport::usePluginFromBuildTree();
}

void RealDataImagePluginTest::everyFile_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& path : testsupport::realDataFiles({"sld", "slb"}))
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

void RealDataImagePluginTest::everyFile()
{
    QFETCH(QString, path);
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    const bool library = directory.kind == dz::LibraryKind::SlideLibrary;

    // A pipe: the file through cat.
    QProcess cat;
    cat.start(QStringLiteral("cat"), {path});
    QVERIFY(cat.waitForStarted());
    // The probe takes what a pipe holds and never waits: let the first bytes come.
    QVERIFY(cat.waitForReadyRead());
    QImageReader fromPipe(&cat);
    QImageReader fromFile(path);
    for (QImageReader* reader : {&fromFile, &fromPipe}) {
        QCOMPARE(reader->format(), library ? QByteArray("slb") : QByteArray("sld"));
        if (!library) {
            const QImage image = reader->read();
            QVERIFY2(!image.isNull(), qPrintable(reader->errorString()));
            QVERIFY(testsupport::samePixels(image, testsupport::readableDrawingOfFile(path)));
            continue;
        }
        QCOMPARE(reader->imageCount(), directory.entries.size());
        for (const dz::LibraryEntry& entry : directory.entries) {
            QVERIFY(reader->canRead());
            const QImage image = reader->read();
            QVERIFY2(!image.isNull(), qPrintable(reader->errorString()));
            QCOMPARE(image.text(QStringLiteral("Name")), entry.name);
            SlideStruct slide{};
            QVERIFY(CDoZuvoze::KTLB_GetSLDandStruct(&slide, path, entry.name));
            const QImage expected = testsupport::readableDrawing(slide, testsupport::slideOwnSize(slide));
            CDoZuvoze::DestroySlideData(&slide);
            QVERIFY2(testsupport::samePixels(image, expected), qPrintable(entry.name));
        }
        QVERIFY(!reader->canRead());
    }
    QVERIFY(cat.state() == QProcess::NotRunning || cat.waitForFinished());
}

void RealDataImagePluginTest::thumbnailSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("side");
    // The sizes of the shared thumbnail folders "normal" and "large".
    for (const QString& path : testsupport::realDataFiles({"sld", "slb"})) {
        for (const int side : {128, 256})
            QTest::addRow("%s at %d", qPrintable(QFileInfo(path).fileName()), side) << path << side;
    }
}

// Each image drawn at the asked size, not a full-size picture shrunk: the same
// pixels as the library draws at that size.
void RealDataImagePluginTest::thumbnailSize()
{
    QFETCH(QString, path);
    QFETCH(int, side);
    const dz::LibraryDirectory directory = dz::readLibraryDirectory(path);
    const bool library = directory.kind == dz::LibraryKind::SlideLibrary;
    QImageReader reader(path);
    QVERIFY(reader.supportsOption(QImageIOHandler::ScaledSize));
    const int count = library ? directory.entries.size() : 1;
    for (int i = 0; i < count; ++i) {
        // As a file manager asks: the own size fitted into the square.
        const QSize own = reader.size();
        const QSize asked = own.isValid() ? own.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
                                          : QSize(side, side);
        reader.setScaledSize(asked);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), asked);
        QImage expected;
        if (library) {
            SlideStruct slide{};
            QVERIFY(CDoZuvoze::KTLB_GetSLDandStruct(&slide, path, directory.entries.at(i).name));
            expected = testsupport::readableDrawing(slide, asked);
            CDoZuvoze::DestroySlideData(&slide);
        } else {
            expected = testsupport::readableDrawingOfFile(path, asked);
        }
        QVERIFY2(testsupport::samePixels(image, expected), qPrintable(QString::number(i)));
    }
}

DOZUVOZE_TEST_MAIN_REQUIRING(RealDataImagePluginTest,
                             testsupport::firstMissing({testsupport::realDataMissing(), testsupport::pluginMissing()}))

#include "tst_realdata_imageplugin.moc"
