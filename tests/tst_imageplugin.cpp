// The Qt image plugin through QImageReader, as any Qt program uses it: formats
// told by content on files and sequential devices, the picture and its options
// (own size, scaled size drawn as vectors, the very pixels of `dozuvoze
// thumbnail` at a thumbnail's size, background, transparency), slide
// libraries as multi-image files with each slide's name, and bad input of every
// kind giving an error and a null image.

#include "DoZuvoze.h"
#include "Fixtures.h"
#include "PluginSupport.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QProcess>
#include <QtTest>
#include <chrono>
#include <future>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace testwriters;
using testsupport::letterSlide;
using testsupport::TrickleDevice;

namespace {

// A small plan: a frame over the whole extent, a diagonal in colour 1 and a
// filled triangle in colour 3; 40 by 30 dots.
QByteArray planSlide(bool bigEndian = false)
{
    SlideWriter w(39, 29, bigEndian);
    // A vector leaves the last point at its start: the frame goes on from (0, 0).
    w.vector(0, 0, 39, 0).commonEndpoint(0, 29).commonEndpoint(39, 0).commonEndpoint(0, -29);
    w.colour(1).vector(0, 0, 39, 29).colour(3).fill({{5, 20}, {15, 20}, {10, 27}});
    return w.end().bytes();
}

// One horizontal line across the middle of a 10 by 10 slide.
QByteArray lineSlide(bool bigEndian = false)
{
    return SlideWriter(9, 9, bigEndian).vector(0, 5, 9, 5).end().bytes();
}

// Colours 1 to 255 in turn, each a vertical line of its own at x = 2 * number.
QByteArray everyColourSlide()
{
    SlideWriter w(511, 9);
    for (int number = 1; number < 256; ++number)
        w.colour(number).vector(2 * number, 0, 2 * number, 9);
    return w.end().bytes();
}

const char kOgcStyle[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<StyledLayerDescriptor version=\"1.0.0\" xmlns=\"http://www.opengis.net/sld\">\n"
                         "  <NamedLayer><Name>roads</Name></NamedLayer>\n"
                         "</StyledLayerDescriptor>\n";

// A drawing much larger than a thumbnail: a frame and a grid of one-dot lines
// 37 dots apart, which a picture drawn at full size and shrunk shows pale.
QByteArray gridSlide()
{
    SlideWriter w(999, 699);
    w.vector(0, 0, 999, 0).commonEndpoint(0, 699).commonEndpoint(-999, 0).commonEndpoint(0, -699);
    w.colour(5);
    for (int x = 37; x < 999; x += 37)
        w.vector(x, 0, x, 699);
    for (int y = 37; y < 699; y += 37)
        w.vector(0, y, 999, y);
    return w.end().bytes();
}

QByteArray threeSlideLibrary()
{
    return slideLibrary({{"PLAN", planSlide()}, {"LETTER", letterSlide()}, {"LINE", lineSlide(true)}});
}

QImage drawingOf(const QByteArray& slideFile, const QSize& size = QSize(), const QColor& background = Qt::white,
                 bool transparent = false)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reference.sld"));
    if (!writeFile(path, slideFile))
        return QImage();
    return testsupport::readableDrawingOfFile(path, size, background, transparent);
}

// The rows of a row count: every pixel of the image darker than mid grey.
int darkRows(const QImage& image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

class ImagePluginTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formats();
    void detection_data();
    void detection();
    void sequentialDevice_data();
    void sequentialDevice();
    void defaultPicture();
    void scaledSizeDrawsVectors_data();
    void scaledSizeDrawsVectors();
    void scaledSizeAsThumbnail_data();
    void scaledSizeAsThumbnail();
    void background_data();
    void background();
    void everyColourAsRendered_data();
    void everyColourAsRendered();
    void library();
    void oldFormat();
    void badInput_data();
    void badInput();
    void silentPipe();
    void silentFifoOpenedAsFile_data();
    void silentFifoOpenedAsFile();
    void libraryDirectoryChecked_data();
    void libraryDirectoryChecked();

private:
    QString put(const QString& name, const QByteArray& bytes);
    QTemporaryDir m_dir;
};

void ImagePluginTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    testsupport::usePluginFromBuildTree();
}

QString ImagePluginTest::put(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    return writeFile(path, bytes) ? path : QString();
}

void ImagePluginTest::formats()
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    QVERIFY(formats.contains("sld"));
    QVERIFY(formats.contains("slb"));
    const QList<QByteArray> mimeTypes = QImageReader::supportedMimeTypes();
    QVERIFY(mimeTypes.contains("image/vnd.sld"));
    QVERIFY(mimeTypes.contains("application/x-slide-library"));
}

// The content decides, never the name or the format asked for.
void ImagePluginTest::detection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("asked"); // the format given to the reader, if any
    QTest::addColumn<QByteArray>("format"); // what it reads as; empty: not ours

    QByteArray otherIdentification = planSlide();
    otherIdentification.replace(0, 13, "AutoCAD Slyde");
    QByteArray badTestNumber = planSlide();
    badTestNumber[29] = '\x35';

    QTest::newRow("slide named .sld") << "plan.sld" << planSlide() << QByteArray() << QByteArray("sld");
    QTest::newRow("big-endian slide") << "plan-be.sld" << planSlide(true) << QByteArray() << QByteArray("sld");
    QTest::newRow("slide named .dat") << "plan.dat" << planSlide() << QByteArray() << QByteArray("sld");
    QTest::newRow("slide without suffix") << "plan" << planSlide() << QByteArray() << QByteArray("sld");
    QTest::newRow("slide asked as slb") << "plan.x" << planSlide() << QByteArray("slb") << QByteArray("sld");
    QTest::newRow("header only: an empty picture") << "empty.sld" << SlideWriter(9, 9).header() << QByteArray()
                                                   << QByteArray("sld");
    QTest::newRow("library named .slb") << "lib.slb" << threeSlideLibrary() << QByteArray() << QByteArray("slb");
    QTest::newRow("library named .sld") << "lib.sld" << threeSlideLibrary() << QByteArray() << QByteArray("slb");
    QTest::newRow("library with upper-case suffix") << "LIB.SLB" << threeSlideLibrary() << QByteArray()
                                                    << QByteArray("slb");
    QTest::newRow("OGC style named .sld") << "roads.sld" << QByteArray(kOgcStyle) << QByteArray() << QByteArray();
    QTest::newRow("OGC style asked as sld") << "roads.xml" << QByteArray(kOgcStyle) << QByteArray("sld")
                                            << QByteArray();
    QTest::newRow("other identification") << "plan.sld" << otherIdentification << QByteArray() << QByteArray();
    QTest::newRow("bad test number") << "plan.sld" << badTestNumber << QByteArray() << QByteArray();
    QTest::newRow("header cut at 30 bytes") << "plan.sld" << planSlide().left(30) << QByteArray() << QByteArray();
    QTest::newRow("empty file") << "nothing.sld" << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("image library named .slb") << "pictures.slb" << imageLibrary({{"PLAN", planSlide(), 2}})
                                              << QByteArray() << QByteArray();
}

void ImagePluginTest::detection()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, asked);
    QFETCH(QByteArray, format);
    const QString path = put(name, bytes);
    QVERIFY(!path.isEmpty());

    QImageReader reader(path, asked);
    const QImage image = reader.read();
    QCOMPARE(image.isNull(), format.isEmpty());
    if (!format.isEmpty()) {
        QImageReader again(path, asked);
        QVERIFY(again.canRead());
        QCOMPARE(again.format(), asked.isEmpty() ? format : asked);
        if (format == "sld")
            QVERIFY(testsupport::samePixels(image, drawingOf(bytes)));
    } else if (asked.isEmpty()) {
        // Not ours; another handler may claim it by its content (Qt's SVG
        // plugin claims any XML) and fail.
        QImageReader again(path);
        QVERIFY(again.format() != "sld" && again.format() != "slb");
    }
}

// Detection looks at what a pipe has buffered and reading works forwards only: a
// slide or a library from a pipe gives the same as from a file.
void ImagePluginTest::sequentialDevice_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("slide") << planSlide();
    QTest::newRow("big-endian slide") << planSlide(true);
    QTest::newRow("library") << threeSlideLibrary();
}

void ImagePluginTest::sequentialDevice()
{
    QFETCH(QByteArray, bytes);
    const QString path = put(QStringLiteral("file"), bytes);

    TrickleDevice pipe(bytes);
    pipe.bufferFirst(64);
    QImageReader fromPipe(&pipe);
    QVERIFY(fromPipe.canRead());
    QVERIFY(fromPipe.canRead());
    QImageReader fromFile(path);
    QCOMPARE(fromPipe.format(), fromFile.format());
    QCOMPARE(fromPipe.imageCount(), fromFile.imageCount());
    QVERIFY(fromPipe.imageCount() >= 1);
    // Backwards too, which a pipe cannot do by itself.
    for (int i = fromFile.imageCount() - 1; i >= 0; --i) {
        QVERIFY(fromPipe.jumpToImage(i));
        QVERIFY(fromFile.jumpToImage(i));
        QCOMPARE(fromPipe.size(), fromFile.size());
        const QImage piped = fromPipe.read();
        const QImage filed = fromFile.read();
        QVERIFY2(!piped.isNull(), qPrintable(fromPipe.errorString()));
        QVERIFY(testsupport::samePixels(piped, filed));
        QCOMPARE(piped.text(QStringLiteral("Name")), filed.text(QStringLiteral("Name")));
    }
}

// Qt asks every plugin about every image a program opens: the probe answers from
// what a pipe holds, at once, however long the writer takes. Asked for by name,
// the slide is read once it comes.
void ImagePluginTest::silentPipe()
{
    const QString path = put(QStringLiteral("plan.sld"), planSlide());
    for (const bool named : {false, true}) {
        QProcess writer;
        writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1; cat \"$0\""), path});
        QVERIFY(writer.waitForStarted());
        QImageReader reader(&writer, named ? QByteArray("sld") : QByteArray());
        if (!named) {
            // Before the writer sends anything, so nothing can be known.
            QVERIFY(!reader.canRead());
            QCOMPARE(writer.bytesAvailable(), qint64(0));
        } else {
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QVERIFY(testsupport::samePixels(image, drawingOf(planSlide())));
        }
        writer.kill();
        writer.waitForFinished();
    }
}

// A FIFO opened as a QFile is sequential, and peeking it would block in read(2)
// until the writer sends: the probe looks at QIODevice's buffer only and answers
// at once. Reading, asked for by name, then waits for the slide.
void ImagePluginTest::silentFifoOpenedAsFile_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("sld") << QByteArray("sld");
    QTest::newRow("slb") << QByteArray("slb");
}

void ImagePluginTest::silentFifoOpenedAsFile()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a FIFO");
#else
    QFETCH(QByteArray, format);
    const QByteArray fifo = QFile::encodeName(m_dir.filePath(QStringLiteral("silent-%1.fifo").arg(QString::fromLatin1(format))));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    // A reader first, so that opening the writer does not wait, then the writer, so
    // that opening the QFile does not.
    const int keeper = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(keeper >= 0);
    int writer = ::open(fifo.constData(), O_WRONLY);
    QVERIFY(writer >= 0);
    QFile file(QFile::decodeName(fifo));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ::close(keeper);
    QVERIFY(file.isSequential());

    QImageReader reader(&file, format);
    std::future<bool> probe = std::async(std::launch::async, [&reader] { return reader.canRead(); });
    // Hang guard: a probe that reads is set free by the writer's end.
    const bool answered = probe.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!answered) {
        ::close(writer);
        probe.wait();
        QFAIL("the probe waited for the writer");
    }
    QVERIFY(!probe.get());

    const QByteArray bytes = format == "sld" ? planSlide() : threeSlideLibrary();
    QCOMPARE(::write(writer, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(writer);
    writer = -1;
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QVERIFY(testsupport::samePixels(image, drawingOf(planSlide())));

    // Once the bytes are in the QFile's buffer, the probe sees them.
    QFile again(QFile::decodeName(fifo));
    writer = ::open(fifo.constData(), O_RDWR);
    QVERIFY(writer >= 0);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(::write(writer, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(writer);
    QCOMPARE(again.peek(bytes.size()), bytes);
    QImageReader buffered(&again, format);
    QVERIFY(buffered.canRead());
#endif
}

// Bytes after a slide library's signature that make no directory are refused
// with the reason; only entries inside the file count as images.
void ImagePluginTest::libraryDirectoryChecked_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("images");
    QTest::addColumn<QString>("reason"); // empty: it reads

    const QByteArray plan = planSlide();
    QByteArray junk = slideLibrary({}).left(32);
    for (int i = 0; i < 3000; ++i)
        junk.append(char((i * 7919 + 13) % 251 + 1));
    QTest::newRow("random bytes after the signature") << junk << 0 << "make no directory";
    QTest::newRow("cut before its last slide")
        << slideLibrary({{"PLAN", plan}, {"GONE", plan}}).chopped(plan.size()) << 1 << QString();
    QTest::newRow("cut after its directory")
        << slideLibrary({{"PLAN", plan}, {"GONE", plan}}).left(32 + 3 * 36) << 0 << "lies inside the file";
}

void ImagePluginTest::libraryDirectoryChecked()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, images);
    QFETCH(QString, reason);
    QImageReader reader(put(QStringLiteral("checked.slb"), bytes));
    QCOMPARE(reader.imageCount(), images);
    if (reason.isEmpty()) {
        QVERIFY(!reader.read().isNull());
        return;
    }
    QVERIFY(reader.read().isNull());
    QVERIFY2(reader.text(QStringLiteral("Error")).contains(reason), qPrintable(reader.text(QStringLiteral("Error"))));
}

// By default the slide's own size, the whole extent inside, on opaque white.
void ImagePluginTest::defaultPicture()
{
    const QString path = put(QStringLiteral("plan.sld"), planSlide());
    QImageReader reader(path);
    QCOMPARE(reader.size(), QSize(40, 30));
    QCOMPARE(reader.imageFormat(), QImage::Format_RGB32);
    const QImage image(path);
    QCOMPARE(image.size(), QSize(40, 30));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QVERIFY(!image.hasAlphaChannel());
    // Slide point (x, y) on pixel (x, 29 - y): the frame on the picture's edges,
    // the red diagonal from the bottom left to the top right corner.
    for (const QPoint& p : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 0), QPoint(20, 29), QPoint(0, 15), QPoint(39, 15)})
        QCOMPARE(image.pixel(p), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(0, 29), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(39, 0), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(30, 5), qRgb(255, 255, 255));
    QVERIFY(testsupport::samePixels(image, drawingOf(planSlide())));
    // Read, the slide keeps telling its size; there is no second image.
    QVERIFY(!reader.read().isNull());
    QCOMPARE(reader.size(), QSize(40, 30));
    QVERIFY(!reader.canRead());
}

// ScaledSize draws the vectors at that size: lines stay one pixel wide, the
// picture is fitted and centred as render's --size does.
void ImagePluginTest::scaledSizeDrawsVectors_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("four times") << QSize(40, 40);
    QTest::newRow("smaller") << QSize(5, 5);
    QTest::newRow("wider than the slide") << QSize(100, 30);
    QTest::newRow("taller than the slide") << QSize(20, 70);
}

void ImagePluginTest::scaledSizeDrawsVectors()
{
    QFETCH(QSize, size);
    const QString path = put(QStringLiteral("line.sld"), lineSlide());
    QImageReader reader(path);
    reader.setScaledSize(size);
    QCOMPARE(reader.size(), QSize(10, 10));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QCOMPARE(darkRows(image), 1);
    QVERIFY(testsupport::samePixels(image, drawingOf(lineSlide(), size)));

    const QString planPath = put(QStringLiteral("plan.sld"), planSlide());
    QImageReader planReader(planPath);
    planReader.setScaledSize(size);
    QVERIFY(testsupport::samePixels(planReader.read(), drawingOf(planSlide(), size)));
}

// A file manager that asks for its thumbnail's size (the slide's own size fitted
// into a square, proportions kept) gets the very pixels `dozuvoze thumbnail`
// writes at that size, lines as dark as drawn; a library's first image is the
// thumbnail of its first slide.
void ImagePluginTest::scaledSizeAsThumbnail_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("firstSlide"); // the slide the picture shows
    QTest::addColumn<int>("side");
    const QByteArray grid = gridSlide();
    const QByteArray wide = SlideWriter(199, 99).colour(1).vector(0, 0, 199, 99).vector(0, 50, 199, 50).end().bytes();
    const QByteArray library = slideLibrary({{"GRID", grid}, {"PLAN", planSlide()}});
    for (const int side : {16, 64, 128, 256, 512}) {
        QTest::addRow("grid slide at %d", side) << grid << grid << side;
        QTest::addRow("wide slide at %d", side) << wide << wide << side;
        QTest::addRow("library's first slide at %d", side) << library << grid << side;
    }
    QTest::newRow("small slide at 100") << planSlide() << planSlide() << 100;
}

void ImagePluginTest::scaledSizeAsThumbnail()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, firstSlide);
    QFETCH(int, side);
    const QString missing = testsupport::toolMissing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QString path = put(QStringLiteral("asked.bin"), file);
    const QString slidePath = put(QStringLiteral("first.sld"), firstSlide);
    const QString thumbnailPath = m_dir.filePath(QStringLiteral("thumbnail.png"));
    QFile::remove(thumbnailPath);
    const testsupport::ProgramRun run =
        testsupport::runTool({QStringLiteral("thumbnail"), slidePath, thumbnailPath, QString::number(side)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QImage thumbnail(thumbnailPath, "PNG");
    QVERIFY(!thumbnail.isNull());

    QImageReader reader(path);
    QVERIFY(reader.supportsOption(QImageIOHandler::ScaledSize));
    const QSize asked = reader.size().scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    reader.setScaledSize(asked);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), thumbnail.size());
    QVERIFY(testsupport::samePixels(image, thumbnail));
    // Drawn at that size: where the grid's lines fall they are as dark as drawn,
    // where a shrunk full-size picture greys them.
    if (firstSlide == gridSlide() && side >= 64) {
        const QImage shrunk = QImage(slidePath).scaled(asked, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const auto darkest = [](const QImage& picture) {
            int value = 255;
            for (int x = 1; x < picture.width() - 1; ++x)
                value = qMin(value, qGray(picture.pixel(x, picture.height() / 2 + 3)));
            return value;
        };
        QVERIFY2(darkest(image) < darkest(shrunk), qPrintable(QStringLiteral("%1 %2").arg(darkest(image)).arg(darkest(shrunk))));
    }
}

// The background decides what colour 0 paints and what stays visible; alpha 0
// makes it transparent, its colour still deciding visibility.
void ImagePluginTest::background_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QRgb>("sheet");  // what colour 0 leaves, as ARGB
    QTest::addColumn<QRgb>("letter"); // what colour 7 shows
    // Colour 7, the foreground, is black on white, white on black.
    QTest::newRow("white") << QColor(Qt::white) << qRgb(255, 255, 255) << qRgb(0, 0, 0);
    QTest::newRow("black") << QColor(Qt::black) << qRgb(0, 0, 0) << qRgb(255, 255, 255);
    QTest::newRow("grey") << QColor(128, 128, 128) << qRgb(128, 128, 128) << qRgb(0, 0, 0);
    QTest::newRow("transparent, seen on white") << QColor(255, 255, 255, 0) << qRgba(0, 0, 0, 0) << qRgb(0, 0, 0);
    QTest::newRow("transparent, seen on black") << QColor(Qt::transparent) << qRgba(0, 0, 0, 0)
                                                << qRgb(255, 255, 255);
    QTest::newRow("half transparent counts as opaque") << QColor(0, 0, 0, 128) << qRgb(0, 0, 0)
                                                       << qRgb(255, 255, 255);
}

void ImagePluginTest::background()
{
    QFETCH(QColor, background);
    QFETCH(QRgb, sheet);
    QFETCH(QRgb, letter);
    const QString path = put(QStringLiteral("letter.sld"), letterSlide());
    QImageReader reader(path);
    reader.setBackgroundColor(background);
    const bool transparent = background.alpha() == 0;
    QCOMPARE(reader.imageFormat(), transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(10, 10));
    QCOMPARE(image.pixel(0, 0), sheet);     // the sheet
    QCOMPARE(image.pixel(4, 5), sheet);     // the letter's hole
    QCOMPARE(image.pixel(3, 3), letter);    // the letter
    QVERIFY(testsupport::samePixels(image, drawingOf(letterSlide(), QSize(), QColor(background.rgb()), transparent)));
}

// Every colour number as drawing into an image gives it, on the backgrounds that
// hide some colours.
void ImagePluginTest::everyColourAsRendered_data()
{
    QTest::addColumn<QColor>("background");
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("#ffff80") << QColor(0xff, 0xff, 0x80);
}

void ImagePluginTest::everyColourAsRendered()
{
    QFETCH(QColor, background);
    QImageReader reader(put(QStringLiteral("colours.sld"), everyColourSlide()));
    reader.setBackgroundColor(background);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QVERIFY(testsupport::samePixels(image, drawingOf(everyColourSlide(), QSize(), background)));
}

// A slide library is a multi-image file: one image per slide, named.
void ImagePluginTest::library()
{
    const QString path = put(QStringLiteral("three.slb"), threeSlideLibrary());
    const QStringList names = {"PLAN", "LETTER", "LINE"};
    const QList<QByteArray> slides = {planSlide(), letterSlide(), lineSlide()};

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("slb"));
    QCOMPARE(reader.imageCount(), 3);
    QCOMPARE(reader.currentImageNumber(), 0);
    QCOMPARE(reader.text(QStringLiteral("Name")), QStringLiteral("PLAN"));
    // Out of order, with each slide's own size.
    for (int i : {2, 0, 1}) {
        QVERIFY(reader.jumpToImage(i));
        QCOMPARE(reader.currentImageNumber(), i);
        QCOMPARE(reader.size(), i == 0 ? QSize(40, 30) : QSize(10, 10));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.text(QStringLiteral("Name")), names.at(i));
        QVERIFY(testsupport::samePixels(image, drawingOf(slides.at(i))));
        QCOMPARE(reader.currentImageNumber(), i + 1);
    }
    QVERIFY(!reader.jumpToImage(3));
    QVERIFY(!reader.jumpToImage(-1));

    // Reading while canRead() walks the library once, in order.
    QImageReader walker(path);
    QStringList walked;
    while (walker.canRead())
        walked << walker.read().text(QStringLiteral("Name"));
    QCOMPARE(walked, names);
    QVERIFY(walker.read().isNull());

    // QImage takes the first slide.
    QVERIFY(testsupport::samePixels(QImage(path), drawingOf(planSlide())));
}

// Whatever the bytes: an error and a null image, from a file and from a pipe
// alike, and every image of a library tried.
// Old-format slides, alone in either byte order, from a pipe, and in a library
// beside level-2 slides, in true shape: the pictures of their level-2 form.
void ImagePluginTest::oldFormat()
{
    QByteArray wide = SlideWriter(39, 29).aspectRatio(2.0).vector(0, 0, 39, 29).end().bytes();
    for (const QByteArray& level2 : {planSlide(), wide}) {
        const QImage expected = drawingOf(level2);
        QVERIFY(!expected.isNull());
        for (const bool bigEndian : {false, true}) {
            const QString path = put(QStringLiteral("old.sld"), asOldFormat(level2, bigEndian));
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("sld"));
            QCOMPARE(reader.size(), expected.size());
            QVERIFY(testsupport::samePixels(reader.read(), expected));
            TrickleDevice pipe(asOldFormat(level2, bigEndian));
            pipe.bufferFirst(64);
            QImageReader fromPipe(&pipe);
            QVERIFY(testsupport::samePixels(fromPipe.read(), expected));
        }
    }
    QCOMPARE(drawingOf(wide).size(), QSize(59, 30)); // round(39 x 2 x 29 / 39) + 1 wide
    const QString mixed = put(QStringLiteral("mixed.slb"),
                              slideLibrary({{"OLD", asOldFormat(wide, true)}, {"NEW", planSlide()}}));
    QImageReader library(mixed);
    QCOMPARE(library.imageCount(), 2);
    QVERIFY(testsupport::samePixels(library.read(), drawingOf(wide)));
    QVERIFY(testsupport::samePixels(library.read(), drawingOf(planSlide())));
}

void ImagePluginTest::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("scaledSize");
    QTest::addColumn<int>("readable"); // images of a library that still read

    const QByteArray plan = planSlide();
    const QByteArray tooBig = SlideWriter(65535, 65535).vector(0, 0, 10, 10).end().bytes();
    const QByteArray sound = slideLibrary({{"PLAN", plan}});
    auto withOffset = [&](uint32_t offset) { return QByteArray(sound).replace(32 + 32, 4, le32(offset)); };
    QByteArray badSlideInLibrary = sound;
    badSlideInLibrary[32 + 72 + 29] = '\x77';

    QTest::newRow("high X dot 0") << SlideWriter(0, 9).vector(0, 0, 0, 9).end().bytes() << QSize() << 0;
    QTest::newRow("high Y dot 0") << SlideWriter(9, 0).vector(0, 0, 9, 0).end().bytes() << QSize() << 0;
    QTest::newRow("data cut inside an offset vector")
        << SlideWriter(9, 9).vector(0, 0, 5, 5).offsetVector(1, 1, 2, 2).bytes().chopped(1) << QSize() << 0;
    QTest::newRow("data cut inside a common-endpoint vector")
        << SlideWriter(9, 9).vector(0, 0, 5, 5).word(0xFE01).bytes() << QSize() << 0;
    QTest::newRow("own size beyond the limit") << tooBig << QSize() << 0;
    QTest::newRow("scaled size beyond the limit") << plan << QSize(40000, 10) << 0;
    QTest::newRow("scaled size beyond the pixel limit") << plan << QSize(20000, 20000) << 0;
    QTest::newRow("scaled size empty") << plan << QSize(0, 0) << 0;
    QTest::newRow("library without slides") << slideLibrary({}) << QSize() << 0;
    QTest::newRow("library header only") << sound.left(32) << QSize() << 0;
    QTest::newRow("library cut inside its directory") << sound.left(32 + 20) << QSize() << 0;
    QTest::newRow("library cut inside its slide") << sound.chopped(plan.size() - 20) << QSize() << 0;
    QTest::newRow("library slide past the end") << withOffset(0x7FFFFFF0) << QSize() << 0;
    QTest::newRow("library slide in the directory") << withOffset(40) << QSize() << 0;
    QTest::newRow("library slide with a bad test number") << badSlideInLibrary << QSize() << 0;
    QTest::newRow("library of a sound slide and one past the end")
        << slideLibrary({{"PLAN", plan}, {"GONE", plan}}).chopped(plan.size()) << QSize() << 1;
}

void ImagePluginTest::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, scaledSize);
    QFETCH(int, readable);
    const QString path = put(QStringLiteral("bad"), bytes);

    TrickleDevice pipe(bytes);
    pipe.bufferFirst(64);
    QImageReader fromPipe(&pipe);
    QImageReader fromFile(path);
    for (QImageReader* reader : {&fromFile, &fromPipe}) {
        if (scaledSize.isValid())
            reader->setScaledSize(scaledSize);
        const int images = qMax(reader->imageCount(), 1);
        int read = 0;
        for (int i = 0; i < images; ++i) {
            reader->jumpToImage(i);
            const QImage image = reader->read();
            if (!image.isNull()) {
                ++read;
                continue;
            }
            QVERIFY(reader->error() == QImageReader::InvalidDataError
                    || reader->error() == QImageReader::UnsupportedFormatError);
            QVERIFY(!reader->errorString().isEmpty());
        }
        QCOMPARE(read, readable);
    }
}

DOZUVOZE_TEST_MAIN_REQUIRING(ImagePluginTest, testsupport::pluginMissing())

#include "tst_imageplugin.moc"
