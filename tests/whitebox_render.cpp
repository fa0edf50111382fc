// Layered drawing must give exactly the pixels of serial drawing, for the host's
// functions and for drawing with options; and the options that describe the host
// give its pixels in a QImage. Compiled with the library's sources, so that both
// modes can be asked for by name.

#include "DoZuvoze.h"
#include "TestWriters.h"
#include "slides/raster/SlideRenderer_p.h"

#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

using dz::slides::RenderMode;
using testwriters::randomDrawOptions;
using testwriters::randomImage;
using testwriters::randomPixmap;
using testwriters::randomSlide;

namespace {

// Draws one slide twice into copies of the same starting picture, once per mode, and compares
// result code and pixels. drawIn and compareModes do this for a QPixmap, compareImageModes for a
// QImage with options, and the tests feed them generated slides, sizes and targets. The last test
// joins both sides: the pixmap drawn by drawIn is the reference for a QImage drawn with host
// options. Tests that use random input seed their own generator with a constant, so they do not
// depend on each other.
struct Drawn
{
    // 1 means drawn; after 0 the pixmap must still hold its starting pixels.
    int result;
    QImage image;
};

Drawn drawIn(RenderMode mode, int threads, const QByteArray& bytes, const QPixmap& original, const QRect& target)
{
    // Must outlive slide, which refers to a member of it.
    const testwriters::SlideOnBytes onBytes(bytes);
    const SlideStruct& slide = onBytes.record;
    QPixmap pixmap = original;
    // The far corner is left + width, not QRect::right(), which is one less: left 10 and width 100
    // pass 10 and 110, not 109.
    const int result = dz::slides::drawSlide(slide, pixmap, target.left(), target.top(),
                                             target.left() + target.width(), target.top() + target.height(), mode,
                                             threads);
    return {result, pixmap.toImage()};
}

// A failed QVERIFY2 returns from this function only, so the caller's loop goes on and one run can
// report several rounds.
void compareModes(const QByteArray& slide, const QPixmap& pixmap, const QRect& target, int threads,
                  const QString& what)
{
    const Drawn serial = drawIn(RenderMode::Serial, 0, slide, pixmap, target);
    const Drawn layered = drawIn(RenderMode::Layered, threads, slide, pixmap, target);
    QVERIFY2(serial.result == layered.result, qPrintable(what));
    QVERIFY2(serial.image.format() == layered.image.format(), qPrintable(what));
    QVERIFY2(serial.image == layered.image, qPrintable(what));
    // The images are equal by now, so checking the serial one covers the layered one too.
    if (serial.result == 0)
        QVERIFY2(serial.image == pixmap.toImage(), qPrintable(what));
}

void compareImageModes(const QByteArray& bytes, const QImage& original, const dz::SlideDrawOptions& options,
                       int threads, const QString& what)
{
    const testwriters::SlideOnBytes onBytes(bytes);
    const SlideStruct& slide = onBytes.record;
    QImage serial = original;
    QImage layered = original;
    const dz::SlideDrawCode serialResult = dz::slides::drawSlideImage(slide, serial, options, RenderMode::Serial, 0);
    const dz::SlideDrawCode layeredResult =
        dz::slides::drawSlideImage(slide, layered, options, RenderMode::Layered, threads);
    QVERIFY2(serialResult == layeredResult, qPrintable(what));
    QVERIFY2(serial == layered, qPrintable(what));
    if (serialResult != dz::SlideDrawCode::Drawn)
        QVERIFY2(serial == original, qPrintable(what));
}

} // namespace

class RenderModesTest : public QObject
{
    Q_OBJECT
private slots:
    void layeredMatchesSerialOnRandomSlides();
    void layeredMatchesSerialOnLargeSlides();
    void otherPixmapFormatsFallBack();
    void automaticChoosesLayersOnlyForLargeWork();
    void layeredMatchesSerialWithOptions();
    void hostOptionsGiveThePixmapsPixels();
};

void RenderModesTest::layeredMatchesSerialOnRandomSlides()
{
    QRandomGenerator random(0x5eed5);
    for (int round = 0; round < 200; ++round) {
        const QByteArray slide = randomSlide(random, random.bounded(1, 3000));
        const QSize size(random.bounded(2, 700), random.bounded(2, 500));
        const QPixmap pixmap = randomPixmap(random, size);
        // Targets may overlap any edge or miss the pixmap: for width 300, left runs from -50 to
        // 299 and width from 1 to 399, and left -50 with width 1 lies wholly outside.
        const QRect target(random.bounded(-50, size.width()), random.bounded(-50, size.height()),
                           random.bounded(1, size.width() + 100), random.bounded(1, size.height() + 100));
        // The upper bound is exclusive, so this gives 1 to 16 threads.
        compareModes(slide, pixmap, target, random.bounded(1, 17), QString("round %1").arg(round));
    }
}

void RenderModesTest::layeredMatchesSerialOnLargeSlides()
{
    QRandomGenerator random(0x1a46e);
    for (int round = 0; round < 4; ++round) {
        const QByteArray slide = randomSlide(random, 60000, true);
        const QPixmap pixmap = randomPixmap(random, QSize(1024, 768));
        compareModes(slide, pixmap, QRect(0, 0, 1024, 768), 8, QString("large %1").arg(round));
    }
}

void RenderModesTest::otherPixmapFormatsFallBack()
{
    QRandomGenerator random(0xf0a7);
    QImage image(300, 200, QImage::Format_RGB16);
    image.fill(QColor(40, 80, 120));
    // Without NoFormatConversion, Qt may convert the image to the display's own format, and the
    // 16-bit case would go untested.
    const QPixmap pixmap = QPixmap::fromImage(image, Qt::NoFormatConversion);
    for (int round = 0; round < 5; ++round)
        compareModes(randomSlide(random, 2000), pixmap, QRect(0, 0, 300, 200), 4, QString("rgb16 %1").arg(round));

    QPixmap scaled(200, 100);
    // 200 x 100 device pixels at ratio 2 are 100 x 50 logical units, the size of the target below.
    scaled.setDevicePixelRatio(2.0);
    scaled.fill(Qt::white);
    compareModes(randomSlide(random, 2000), scaled, QRect(0, 0, 100, 50), 4, "device pixel ratio 2");
}

void RenderModesTest::automaticChoosesLayersOnlyForLargeWork()
{
    SlideStruct slide;
    // Only dataSize is set below and no vector data stands behind it, so the choice has to come
    // from the record and the pixmap alone.
    std::memset(&slide, 0, sizeof slide);
    const QPixmap thumbnail(128, 96);
    const QPixmap screen(1024, 768);
    slide.dataSize = 40000;
    QVERIFY(!dz::slides::prefersLayered(slide, thumbnail));
    QVERIFY(!dz::slides::prefersLayered(slide, screen));
    // 8 << 20 is 8388608 bytes; the thumbnail must still stay serial, so the data size alone does
    // not decide.
    slide.dataSize = 8 << 20;
    QVERIFY(!dz::slides::prefersLayered(slide, thumbnail));
    // With a single core nothing is claimed about the large case.
    if (dz::slides::availableCores() > 1)
        QVERIFY(dz::slides::prefersLayered(slide, screen));
}

// Random options too: both fittings, every colour rule, transparency with its
// marker colour in the layers, filled targets, all three layerable formats.
void RenderModesTest::layeredMatchesSerialWithOptions()
{
    QRandomGenerator random(0x0971);
    for (int round = 0; round < 150; ++round) {
        const QByteArray slide = randomSlide(random, random.bounded(1, 3000));
        const QSize size(random.bounded(2, 600), random.bounded(2, 400));
        const QRect target(random.bounded(-50, size.width()), random.bounded(-50, size.height()),
                           random.bounded(1, size.width() + 100), random.bounded(1, size.height() + 100));
        compareImageModes(slide, randomImage(random, size), randomDrawOptions(random, target), random.bounded(1, 17),
                          QString("round %1").arg(round));
    }
}

// The options of the host's functions, drawn into an image of the pixmap's format,
// set the pixels the pixmap gets.
void RenderModesTest::hostOptionsGiveThePixmapsPixels()
{
    QRandomGenerator random(0x4057);
    for (int round = 0; round < 60; ++round) {
        // Rounds 0, 10, 20 and so on allow sizes up to 29999, the others up to 1999; being even,
        // those rounds also pass true as the last argument.
        const QByteArray bytes = randomSlide(random, random.bounded(1, round % 10 == 0 ? 30000 : 2000), round % 2 == 0);
        const QSize size(random.bounded(2, 800), random.bounded(2, 600));
        const QPixmap pixmap = randomPixmap(random, size);
        const QRect target(random.bounded(-50, size.width()), random.bounded(-50, size.height()),
                           random.bounded(1, size.width() + 100), random.bounded(1, size.height() + 100));
        const Drawn host = drawIn(RenderMode::Automatic, 0, bytes, pixmap, target);

        const testwriters::SlideOnBytes onBytes(bytes);
        const SlideStruct& slide = onBytes.record;
        // Starts from the pixmap's own pixels and format, so that pixels the slide leaves alone
        // match too.
        QImage image = pixmap.toImage();
        const dz::SlideDrawCode result = dz::drawSlide(slide, image, dz::SlideDrawOptions::host(target));
        const QString what = QString("round %1").arg(round);
        // The two result types differ, so only drawn or not drawn is compared, not the reason for
        // a refusal.
        QVERIFY2((result == dz::SlideDrawCode::Drawn) == (host.result == 1), qPrintable(what));
        QVERIFY2(image == host.image, qPrintable(what));
    }
}

// QTEST_MAIN creates the GUI application object that QPixmap needs; a main without one would not
// do.
QTEST_MAIN(RenderModesTest)
#include "whitebox_render.moc"
