// The own line rasterizer must set exactly the pixels that QPainter sets, byte for
// byte: random lines, and the renderer drawing whole random slides and the real
// slides beside the project with its lines by the rasterizer and by QPainter, in
// every mode. Compiled with the library's sources, to reach the renderer's modes.

#include "DoZuvoze.h"
#include "Fixtures.h"
#include "RealSlideObjects.h"
#include "TestRequirements.h"
#include "TestWriters.h"
#include "slides/raster/LineRaster_p.h"
#include "slides/format/SlideFormat_p.h"
#include "slides/raster/SlideRenderer_p.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

using dz::slides::LineRaster;

namespace {

// The renderer clamps drawing coordinates here.
constexpr int kFar = 1 << 29;

// Images and lines drawn both ways. In device pixels the lines are placed on and
// around the image; their drawing coordinates follow from the mapping.
struct Scene
{
    QSize size;
    QImage::Format format = QImage::Format_RGB32;
    QColor background;
    bool flipped = false;
    int fw = 0, fh = 0, ox = 0, oy = 0; // the renderer's fitted area, when flipped
    bool clipRect = false;              // QPainter with setClipRect(device rectangle)
    std::vector<QLine> lines;

    // Both ways put drawing point (x, y) at device (ox + x, oy + fh - y) when flipped. This must
    // stay the same transform as the window and viewport set in drawnByQPainter, or the two
    // drawings compare different lines. The sum is widened to 64 bits before the addition. A scene
    // that is not flipped uses the default mapping.
    LineRaster::Mapping mapping() const
    {
        return flipped ? LineRaster::Mapping{ox, qint64(oy) + fh, true} : LineRaster::Mapping{};
    }

    // Gives a failure message enough to rebuild the scene by hand. lineIndex must be a valid index
    // into lines, as it is used without a check.
    QString describe(int lineIndex) const
    {
        const QLine& l = lines[size_t(lineIndex)];
        QString text = QString("image %1x%2 format %3 ").arg(size.width()).arg(size.height()).arg(int(format));
        // The markers %1 and %2 each stand twice in the text, and one arg() call fills both
        // places: the viewport is as wide as the window and has its height negated.
        if (flipped)
            text += QString("window 0,0,%1,%2 viewport %3,%4,%1,-%2 ").arg(fw).arg(fh).arg(ox).arg(oy + fh);
        if (clipRect)
            text += "clip rect ";
        return text + QString("line %1 %2 %3 %4").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
    }
};

QRgb lineColour(int index)
{
    return qRgb((37 * index + 5) & 0xFF, (91 * index) & 0xFF, (13 + 53 * index) & 0xFF);
}

// The fill is needed because a new QImage holds uninitialised pixels; without it two equal
// drawings could still compare unequal.
QImage blankImage(const Scene& scene)
{
    QImage image(scene.size, scene.format);
    image.fill(scene.background);
    return image;
}

// Draws the first lineCount lines of the scene, so that firstMismatch can compare ever longer
// prefixes. lineCount must not exceed the number of lines.
QImage drawnByQPainter(const Scene& scene, int lineCount)
{
    QImage image = blankImage(scene);
    QPainter painter(&image);
    // A clip to the whole device hides nothing, but it can send QPainter down another drawing
    // path, and the pixels have to be the same on both.
    if (scene.clipRect)
        painter.setClipRect(QRect(QPoint(0, 0), scene.size));
    if (scene.flipped) {
        // Window and viewport have the same extent, so nothing is scaled; the negative height only
        // turns the y axis over. With fw = fh = 10, ox = 2 and oy = 3, the point (4, 1) lands on
        // device (2 + 4, 13 - 1) = (6, 12).
        painter.setWindow(QRect(0, 0, scene.fw, scene.fh));
        painter.setViewport(QRect(scene.ox, scene.oy + scene.fh, scene.fw, -scene.fh));
    }
    for (int i = 0; i < lineCount; ++i) {
        painter.setPen(QPen(QColor(lineColour(i)), 1, Qt::SolidLine));
        painter.drawLines(&scene.lines[size_t(i)], 1);
    }
    return image;
}

// The counterpart of drawnByQPainter. droppedTerms is a set of LineRaster term bits to leave out
// of the rule, 0 for the whole rule. bands is the number of row ranges in which each line is
// drawn, and must be at least 1.
QImage drawnByLineRaster(const Scene& scene, int lineCount, unsigned droppedTerms = 0, int bands = 1)
{
    QImage image = blankImage(scene);
    LineRaster raster(image, scene.mapping());
    raster.dropTermsForTesting(droppedTerms);
    const int height = scene.size.height();
    for (int i = 0; i < lineCount; ++i) {
        raster.setColour(lineColour(i));
        const QLine& l = scene.lines[size_t(i)];
        // The bands are the inner loop, so a line is finished in every band before the next line
        // starts and later lines still cover earlier ones.
        for (int band = 0; band < bands; ++band) {
            // Each band begins at the row bound where the one before it ended, so together they
            // span the full height. Ten rows in three bands give 0-3, 3-6 and 6-10; one row in
            // four bands gives 0-0 three times and then 0-1, so empty bands occur too.
            raster.setRows(height * band / bands, height * (band + 1) / bands);
            raster.drawLine(l.x1(), l.y1(), l.x2(), l.y2());
        }
    }
    return image;
}

// The index of the first line after which the two drawings differ, or -1.
int firstMismatch(const Scene& scene, unsigned droppedTerms = 0, int bands = 1)
{
    const int count = int(scene.lines.size());
    // The whole scene is compared first, because a scene that matches then costs only two
    // drawings. The prefixes are redrawn only to find the line to report.
    if (drawnByQPainter(scene, count) == drawnByLineRaster(scene, count, droppedTerms, bands))
        return -1;
    // n counts lines, so a first difference with n lines drawn belongs to the line with index n -
    // 1: equal with two lines and different with three returns 2.
    for (int n = 1; n < count; ++n) {
        if (drawnByQPainter(scene, n) != drawnByLineRaster(scene, n, droppedTerms, bands))
            return n - 1;
    }
    // No shorter prefix differed, yet the whole scene did, so the last line is the one.
    return count - 1;
}

QSize randomSize(QRandomGenerator& random)
{
    // One draw in 24 goes to each of the single pixel and the two extreme shapes, whose long side
    // is the largest that LineRaster::supports accepts. Three in 24 are tall and three wide. The
    // rest have an odd width of 3 to 299 and a height of 2 to 299, odd or even. The upper limit of
    // bounded() is exclusive.
    switch (random.bounded(24)) {
    case 0: return QSize(1, 1);
    case 1: return QSize(LineRaster::kMaxSide, random.bounded(1, 4));
    case 2: return QSize(random.bounded(1, 4), LineRaster::kMaxSide);
    case 3: case 4: case 5: return QSize(random.bounded(1, 10), random.bounded(100, 700)); // tall
    case 6: case 7: case 8: return QSize(random.bounded(100, 700), random.bounded(1, 10)); // wide
    default: return QSize(random.bounded(1, 150) * 2 + 1, random.bounded(1, 150) * 2 + random.bounded(2));
    }
}

// A device position on the image, just around it, well outside or far away.
QPoint randomEnd(QRandomGenerator& random, const QSize& size)
{
    // Eight ends in ten fall on the image or at most three pixels outside it, where the clipping
    // and the line caps matter most. One in ten lies up to 3000 pixels out, and one in ten
    // anywhere in the renderer's coordinate range.
    switch (random.bounded(10)) {
    case 0: return QPoint(random.bounded(-kFar, kFar), random.bounded(-kFar, kFar));
    case 1: return QPoint(random.bounded(-3000, size.width() + 3000), random.bounded(-3000, size.height() + 3000));
    default: return QPoint(random.bounded(-3, size.width() + 4), random.bounded(-3, size.height() + 4));
    }
}

// Every octant, axis-parallel and diagonal lines, lengths 0 to 2000, ends inside,
// near and far outside.
QLine randomDeviceLine(QRandomGenerator& random, const QSize& size)
{
    const QPoint start = randomEnd(random, size);
    // Half the lengths are below 40, so that short lines are not crowded out by those up to 2000.
    const int length = random.bounded(2) ? random.bounded(0, 2001) : random.bounded(0, 40);
    const int sign = random.bounded(2) ? 1 : -1;
    switch (random.bounded(8)) {
    case 0: return QLine(start, start + QPoint(sign * length, 0));
    case 1: return QLine(start, start + QPoint(0, sign * length));
    // The two signs are drawn separately, which gives the diagonals in all four directions.
    case 2: return QLine(start, start + QPoint(sign * length, (random.bounded(2) ? 1 : -1) * length));
    // A line of one point has a rule of its own in the rasterizer (ZeroLengthPoint), so it gets
    // its own case instead of being left to chance.
    case 3: return QLine(start, start);
    case 4:
    // The limits stay valid for length 0: bounded(0, 1) can only give 0, and the line becomes a
    // point.
    case 5: return QLine(start, start + QPoint(random.bounded(-length, length + 1), random.bounded(-length, length + 1)));
    default: return QLine(start, randomEnd(random, size));
    }
}

// Takes 64 bits because the difference of a far device position and a far origin may not fit an
// int. A clamped end no longer maps back to the device position it came from, which does no harm:
// both drawings get the same clamped line.
int clampToFar(qint64 value)
{
    return int(qBound<qint64>(-kFar, value, kFar));
}

// The scene depends on the sequence of draws from random. Adding, removing or reordering a draw
// here or in the helpers changes the scenes that a fixed seed produces from that point on.
Scene randomScene(QRandomGenerator& random, QImage::Format format, bool flipped, int lineCount)
{
    Scene scene;
    scene.size = randomSize(random);
    scene.format = format;
    scene.background = random.bounded(4) == 0 ? QColor(Qt::transparent)
                                              : QColor(random.bounded(256), random.bounded(256), random.bounded(256));
    scene.flipped = flipped;
    scene.clipRect = random.bounded(2) == 1;
    const int width = scene.size.width(), height = scene.size.height();
    if (flipped) {
        // The fitted area may be smaller than the image or up to 39 pixels larger, so lines may
        // leave the area while still on the image, and the other way round.
        scene.fw = random.bounded(1, width + 40);
        scene.fh = random.bounded(1, height + 40);
        if (random.bounded(20) == 0) {
            // A target rectangle far from the pixmap.
            scene.ox = random.bounded(-(1 << 30) + 1, 1 << 29);
            // The limits leave room for oy + fh, which drawnByQPainter and describe add as plain
            // ints.
            scene.oy = random.bounded(-(1 << 30) + 1, 1 << 29);
        } else {
            scene.ox = random.bounded(-20, width + 20);
            scene.oy = random.bounded(-20, height + 20);
        }
    }
    // The lines are chosen in device pixels and mapped back here, the inverse of Scene::mapping: x
    // = device x - ox and y = baseY - device y. With oy = 3 and fh = 10, device row 12 becomes
    // drawing y = 13 - 12 = 1. Without this step most lines of a shifted scene could miss the
    // image.
    const qint64 baseY = qint64(scene.oy) + scene.fh;
    for (int i = 0; i < lineCount; ++i) {
        const QLine device = randomDeviceLine(random, scene.size);
        if (!flipped) {
            scene.lines.push_back(device);
            continue;
        }
        scene.lines.push_back(QLine(clampToFar(qint64(device.x1()) - scene.ox), clampToFar(baseY - device.y1()),
                                    clampToFar(qint64(device.x2()) - scene.ox), clampToFar(baseY - device.y2())));
    }
    return scene;
}

// Several lines share a scene so that they also cross and cover one another. The 11,200 scenes of
// randomLinesMatchQPainter make 89,600 lines this way.
constexpr int kLinesPerScene = 8;

using dz::slides::LineDrawing;
using dz::slides::RenderMode;

// The ways the renderer may draw that must set the pixels of the first: one
// painter drawing every line itself.
struct Way
{
    RenderMode mode;
    LineDrawing lines;
    // Appears only in failure messages, to tell which way went wrong.
    const char* name;
};
const Way kReference{RenderMode::Serial, LineDrawing::Painter, "serial, QPainter's lines"};
// linesAndFillsKeepTheirOrder picks the first two entries by index, so a new way belongs at the
// end.
const Way kOtherWays[] = {
    {RenderMode::Serial, LineDrawing::Automatic, "serial, own lines"},
    {RenderMode::Layered, LineDrawing::Automatic, "layers, own lines"},
    {RenderMode::Layered, LineDrawing::Painter, "layers, QPainter's lines"},
};

struct HostDrawing
{
    // 1 means that the slide was drawn; compareHostWays takes any other value as a failure.
    int result = 0;
    QImage image;
};

HostDrawing drawHost(const SlideStruct& slide, const QPixmap& pixmap, const QRect& target, const Way& way,
                     int threads)
{
    // QPixmap shares its data until one copy is painted on, so drawing on canvas leaves the
    // caller's pixmap as it was. compareHostWays relies on that when it compares a failed drawing
    // with the original.
    QPixmap canvas = pixmap;
    HostDrawing drawing;
    // The right and bottom edges are passed as left + width and top + height, one more than
    // QRect::right() and bottom() return: a target at 5 with width 10 passes 15, not 14.
    drawing.result = dz::slides::drawSlide(slide, canvas, target.left(), target.top(), target.left() + target.width(),
                                           target.top() + target.height(), way.mode, threads, way.lines);
    drawing.image = canvas.toImage();
    return drawing;
}

// The host's functions: every way gives the reference's result and pixels, and a
// slide that fails leaves the pixmap as it was.
void compareHostWays(const SlideStruct& slide, const QPixmap& pixmap, const QRect& target, int threads,
                     const QString& what)
{
    // The checks below return from this helper only, not from the test function that called it.
    // Callers in a loop therefore have to ask QTest::currentTestFailed() before they go on.
    const HostDrawing reference = drawHost(slide, pixmap, target, kReference, threads);
    if (reference.result != 1)
        QVERIFY2(reference.image == pixmap.toImage(), qPrintable(what));
    for (const Way& way : kOtherWays) {
        const HostDrawing drawing = drawHost(slide, pixmap, target, way, threads);
        const QString described = QString("%1, %2").arg(what, QLatin1String(way.name));
        QVERIFY2(drawing.result == reference.result, qPrintable(described));
        QVERIFY2(drawing.image == reference.image, qPrintable(described));
    }
}

// Drawing into an image with options, the same way.
void compareImageWays(const SlideStruct& slide, const QImage& original, const dz::SlideDrawOptions& options,
                      int threads, const QString& what)
{
    // Each way starts from its own copy of original, so no drawing sees the pixels of an earlier
    // one.
    QImage reference = original;
    const dz::SlideDrawCode referenceResult =
        dz::slides::drawSlideImage(slide, reference, options, kReference.mode, threads, kReference.lines);
    if (referenceResult != dz::SlideDrawCode::Drawn)
        QVERIFY2(reference == original, qPrintable(what));
    for (const Way& way : kOtherWays) {
        QImage image = original;
        const dz::SlideDrawCode result = dz::slides::drawSlideImage(slide, image, options, way.mode, threads, way.lines);
        const QString described = QString("%1, %2").arg(what, QLatin1String(way.name));
        QVERIFY2(result == referenceResult, qPrintable(described));
        // Comparing two QImages also compares their formats; the separate check tells a changed
        // format apart from changed pixels in the report.
        QVERIFY2(image.format() == reference.format(), qPrintable(described));
        QVERIFY2(image == reference, qPrintable(described));
    }
}

// Sizes of every kind: one pixel, a few, odd fitted sizes, tall and wide, and
// large ones whose rows are a multiple of 128 bytes, which the renderer draws in a
// working copy of its own.
QSize randomTargetSize(QRandomGenerator& random, int round)
{
    // The kind follows the round number instead of the generator, so eight rounds in a row go
    // through each kind, with cases 6 and 7 sharing the general one.
    switch (round % 8) {
    case 0: return QSize(1, 1);
    case 1: return QSize(random.bounded(1, 8), random.bounded(1, 8));
    case 2: return QSize(random.bounded(1, 40) * 2 + 1, random.bounded(1, 300) * 2 + 1);
    case 3: return QSize(random.bounded(1, 5), random.bounded(300, 900));
    case 4: return QSize(random.bounded(300, 900), random.bounded(1, 5));
    case 5: {
        // At four bytes a pixel these rows take 4096, 2048, 2560 and 5120 bytes, which is 32, 16,
        // 20 and 40 times 128. A size added here has to keep that property to belong to this case.
        static const QSize copied[] = {QSize(1024, 768), QSize(512, 512), QSize(640, 480), QSize(1280, 200)};
        return copied[random.bounded(4)];
    }
    default: return QSize(random.bounded(2, 700), random.bounded(2, 500));
    }
}

// Drawn through the public painter entry point, which sets no clip, into a copy of
// pixmap: the host's pixels as one unclipped painter draws them.
QImage drawnUnclipped(const SlideStruct& slide, const QPixmap& pixmap, const QRect& target, bool* drawn)
{
    QPixmap canvas = pixmap;
    QPainter painter(&canvas);
    *drawn = dz::drawSlide(slide, painter, dz::SlideDrawOptions::host(target)) == dz::SlideDrawCode::Drawn;
    // The painter has to let go of the pixmap before its pixels are read.
    painter.end();
    return canvas.toImage();
}

// Every slide beside the project (RealSlideObjects.h).
using RealSlide = testsupport::RealSlideObject;

// May be empty, in which case the test that uses it is skipped.
std::vector<RealSlide> realSlides()
{
    return testsupport::realSlideObjects();
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data is
// not a test itself but fills the table of the test with the same name, which then runs once for
// each row.
class LineRasterTest : public QObject
{
    Q_OBJECT
private slots:
    void randomLinesMatchQPainter_data();
    void randomLinesMatchQPainter();
    void droppingAnyTermOfTheRuleShows_data();
    void droppingAnyTermOfTheRuleShows();
    void probesPassOnThisQt();
    void rowBandsDrawTheSamePixels();
    void takesOnlyImagesItWasVerifiedOn();
    void randomSlidesMatchQPainterLines_data();
    void randomSlidesMatchQPainterLines();
    void linesAndFillsKeepTheirOrder();
    void realSlidesMatchQPainterLines();
    void clipRectangleChangesNoPixel_data();
    void clipRectangleChangesNoPixel();
};

void LineRasterTest::randomLinesMatchQPainter_data()
{
    // Column names and types must agree with the QFETCH lines of the test, and the values streamed
    // into a row with the column types; hence the casts to int and the unsigned seeds. Each row
    // has a seed of its own and so draws other scenes.
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("scenes");
    // About 100,000 lines in all.
    QTest::newRow("RGB32, no transform") << int(QImage::Format_RGB32) << false << 11u << 2400;
    QTest::newRow("RGB32, renderer's window and viewport") << int(QImage::Format_RGB32) << true << 12u << 2400;
    QTest::newRow("ARGB32_Premultiplied, no transform") << int(QImage::Format_ARGB32_Premultiplied) << false << 13u << 2000;
    QTest::newRow("ARGB32_Premultiplied, renderer's window and viewport")
        << int(QImage::Format_ARGB32_Premultiplied) << true << 14u << 2400;
    QTest::newRow("ARGB32, no transform") << int(QImage::Format_ARGB32) << false << 15u << 1000;
    QTest::newRow("ARGB32, renderer's window and viewport") << int(QImage::Format_ARGB32) << true << 16u << 1000;
}

void LineRasterTest::randomLinesMatchQPainter()
{
    QFETCH(int, format);
    QFETCH(bool, flipped);
    QFETCH(quint32, seed);
    QFETCH(int, scenes);
    QRandomGenerator random(seed);
    for (int i = 0; i < scenes; ++i) {
        const Scene scene = randomScene(random, QImage::Format(format), flipped, kLinesPerScene);
        const int mismatch = firstMismatch(scene);
        // QVERIFY2 evaluates its message even when the check passes. The index is -1 then, and
        // qMax keeps describe from reading before the first line.
        QVERIFY2(mismatch < 0, qPrintable(scene.describe(qMax(mismatch, 0))));
    }
}

// One row for each term, so that each is shown to matter by itself. A new term in LineRaster needs
// a row here, or nothing proves that the random lines and the probes would notice its loss.
void LineRasterTest::droppingAnyTermOfTheRuleShows_data()
{
    QTest::addColumn<unsigned>("term");
    QTest::newRow("zero-length line as a point") << unsigned(LineRaster::ZeroLengthPoint);
    QTest::newRow("clipping to the box around the image") << unsigned(LineRaster::BoxClip);
    QTest::newRow("26.6 by truncation") << unsigned(LineRaster::Truncate26Dot6);
    QTest::newRow("16.16 steps") << unsigned(LineRaster::Step16Dot16);
    QTest::newRow("half-pixel cap at the low end") << unsigned(LineRaster::StartCap);
    QTest::newRow("half-pixel cap at the high end") << unsigned(LineRaster::EndCap);
    QTest::newRow("late sample of rising minor coordinates") << unsigned(LineRaster::PositiveSlopeLateSample);
}

void LineRasterTest::droppingAnyTermOfTheRuleShows()
{
    QFETCH(unsigned, term);
    // The random lines find the difference...
    QRandomGenerator random(0xab1a7e);
    int scenes = 0;
    bool differs = false;
    // Stops at the first scene that differs, and gives up after 10,000. Scenes alternate between
    // plain and flipped, since a term may show in only one of them.
    while (!differs && scenes < 10000) {
        const Scene scene = randomScene(random, QImage::Format_RGB32, scenes % 2 == 1, kLinesPerScene);
        differs = drawnByQPainter(scene, kLinesPerScene) != drawnByLineRaster(scene, kLinesPerScene, term);
        ++scenes;
    }
    QVERIFY2(differs, "the random lines do not tell this term from its absence");
    // ... and so do the probes of the once-per-process check.
    QVERIFY(!dz::slides::lineProbesMatch(term));
}

void LineRasterTest::probesPassOnThisQt()
{
    // With no term dropped, the probes compare the complete rule with the QPainter of the Qt in
    // use.
    QVERIFY(dz::slides::lineProbesMatch());
    // qVersion() is the version of Qt running, not the one compiled against. The rule has to count
    // as verified on 5.15 releases and on no other, so a move to another Qt version makes this
    // line the place to look.
    QCOMPARE(dz::slides::lineRuleVerified(), QByteArray(qVersion()).startsWith("5.15."));
}

void LineRasterTest::rowBandsDrawTheSamePixels()
{
    QRandomGenerator random(0xba4d5);
    for (int i = 0; i < 300; ++i) {
        const Scene scene = randomScene(random, QImage::Format_ARGB32_Premultiplied, i % 2 == 1, kLinesPerScene);
        // Two to eight bands. On images with fewer rows than that some bands are empty, and on the
        // others a steep line has to continue in a later band exactly where an undivided drawing
        // would have it.
        const int bands = random.bounded(2, 9);
        QVERIFY2(drawnByLineRaster(scene, kLinesPerScene, 0, bands) == drawnByLineRaster(scene, kLinesPerScene),
                 qPrintable(QString("%1 bands, %2").arg(bands).arg(scene.describe(0))));
    }
}

void LineRasterTest::takesOnlyImagesItWasVerifiedOn()
{
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied})
        QVERIFY(LineRaster::supports(QImage(3, 2, format)));
    for (QImage::Format format : {QImage::Format_RGB16, QImage::Format_RGB888, QImage::Format_RGBA8888,
                                  QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGBX8888})
        QVERIFY(!LineRaster::supports(QImage(3, 2, format)));
    // A null image has no pixels to draw on and must be refused.
    QVERIFY(!LineRaster::supports(QImage()));
    // kMaxSide itself is still accepted; the limit is tested on both sides of the boundary.
    QVERIFY(LineRaster::supports(QImage(LineRaster::kMaxSide, 1, QImage::Format_RGB32)));
    // Beyond this Qt's own arithmetic overflows: its pixels follow no rule.
    QVERIFY(!LineRaster::supports(QImage(LineRaster::kMaxSide + 1, 1, QImage::Format_RGB32)));
    QVERIFY(!LineRaster::supports(QImage(1, LineRaster::kMaxSide + 1, QImage::Format_RGB32)));
    QImage scaled(4, 4, QImage::Format_RGB32);
    // With a ratio of 2 QPainter doubles the coordinates it is given, while the mapping used here
    // only shifts and flips them. The size and format are ones accepted above, so the ratio alone
    // causes the refusal.
    scaled.setDevicePixelRatio(2.0);
    QVERIFY(!LineRaster::supports(scaled));
}

void LineRasterTest::randomSlidesMatchQPainterLines_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("rounds");
    QTest::newRow("host's functions, pixmaps") << false << 0x51dE5u << 200;
    QTest::newRow("options, images of the three formats") << true << 0x0A71u << 200;
}

// Random slides of every record kind and both byte orders, fills among the lines,
// cut-short data now and then; random targets reaching beyond the pixmap.
void LineRasterTest::randomSlidesMatchQPainterLines()
{
    QFETCH(bool, image);
    QFETCH(quint32, seed);
    QFETCH(int, rounds);
    QRandomGenerator random(seed);
    for (int round = 0; round < rounds; ++round) {
        const testwriters::SlideOnBytes slide(testwriters::randomSlide(random, random.bounded(1, 2000), round % 3 == 0));
        const QSize size = randomTargetSize(random, round);
        // The left edge lies between -50 and the width of the pixmap and the target may be up to
        // 99 pixels wider than it, so targets cover the pixmap, cut it, or miss it altogether.
        const QRect target(random.bounded(-50, size.width() + 1), random.bounded(-50, size.height() + 1),
                           random.bounded(1, size.width() + 100), random.bounded(1, size.height() + 100));
        const QString what = QString("round %1, %2x%3").arg(round).arg(size.width()).arg(size.height());
        // One to eight threads, passed to the serial ways as well. The number must not influence
        // the pixels.
        const int threads = random.bounded(1, 9);
        if (image)
            compareImageWays(slide.record, testwriters::randomImage(random, size),
                             testwriters::randomDrawOptions(random, target), threads, what);
        else
            compareHostWays(slide.record, testwriters::randomPixmap(random, size), target, threads, what);
        // A failed check inside the compare helpers returns only from the helper. Without this
        // test the loop would go on and report further rounds after the first failure.
        if (QTest::currentTestFailed())
            return;
    }
}

// A line under a fill, a line over it and a fill over that: each pixel keeps the
// colour of the last primitive that covers it, as one painter leaves it.
void LineRasterTest::linesAndFillsKeepTheirOrder()
{
    using testwriters::SlideWriter;
    // The highest coordinate is 99 both ways, so the slide is 100 by 100 and fills the target
    // below at one pixel a unit. The horizontal line crosses the large fill, the vertical line
    // crosses both after it, and the small fill lies over the point where the two lines meet.
    const testwriters::SlideOnBytes slide(SlideWriter(99, 99)
                               .colour(1)
                               .vector(10, 50, 90, 50)
                               .colour(3)
                               .fill({{30, 30}, {70, 30}, {70, 70}, {30, 70}})
                               .colour(5)
                               .vector(50, 10, 50, 90)
                               .colour(6)
                               .fill({{45, 45}, {55, 45}, {55, 55}, {45, 55}})
                               .end()
                               .bytes());
    dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(QRect(0, 0, 100, 100), Qt::black);
    // The expected colours are resolved with default options on black, so the visibility that
    // readable() chose is replaced to make the drawing use the same colours.
    options.visibility = dz::ColourVisibility::Exact;
    auto colourOf = [](int number) { return dz::resolveSlideColour(number, qRgb(0, 0, 0), dz::SlideDrawOptions()); };
    // The reference is checked too: the colours below are worked out by hand and do not depend on
    // QPainter being right.
    for (const Way& way : {kReference, kOtherWays[0], kOtherWays[1]}) {
        QImage image(100, 100, QImage::Format_RGB32);
        QCOMPARE(dz::slides::drawSlideImage(slide.record, image, options, way.mode, 2, way.lines),
                 dz::SlideDrawCode::Drawn);
        // Slide (x, y) is the pixel (x, 99 - y).
        QCOMPARE(image.pixel(15, 49), colourOf(1)); // the first line, outside the fills
        QCOMPARE(image.pixel(35, 49), colourOf(3)); // the first line, under the first fill
        // Row 65 is slide y = 34, inside the large fill (30 to 70) but below the small one (45 to
        // 55).
        QCOMPARE(image.pixel(50, 65), colourOf(5)); // the second line, over the first fill
        // Slide (50, 50), which both lines and both fills cover; the last one drawn wins.
        QCOMPARE(image.pixel(50, 49), colourOf(6)); // the second line, under the second fill
        // Slide (35, 64), inside the large fill and away from both lines.
        QCOMPARE(image.pixel(35, 35), colourOf(3));
    }
}

void LineRasterTest::realSlidesMatchQPainterLines()
{
    const std::vector<RealSlide> slides = realSlides();
    if (slides.empty())
        QSKIP("no real slides beside the project");
    const QSize sizes[] = {QSize(1, 1), QSize(2, 2), QSize(128, 96), QSize(333, 201), QSize(1000, 51),
                           QSize(37, 600), QSize(1024, 768)};
    for (const RealSlide& real : slides) {
        const SlideStruct& slide = real.sld->slide;
        using namespace dz::slides;
        // The byte order has to be known before any other word of the header is read.
        const bool swap = testNumber(slide) == kTestNumberSwapped;
        // The header holds the highest coordinates, counted from 0, so the slide's own size is one
        // more: 99 gives 100 pixels. At this size the slide is drawn unscaled.
        const QSize own(readWord(slide.header + kHighXDotOffset, swap) + 1,
                        readWord(slide.header + kHighYDotOffset, swap) + 1);
        std::vector<QSize> all(std::begin(sizes), std::end(sizes));
        all.push_back(own);
        for (const QSize& size : all) {
            const QString what = QString("%1 in %2x%3").arg(real.name).arg(size.width()).arg(size.height());
            QPixmap opaque(size);
            opaque.fill(QColor(128, 128, 128));
            compareHostWays(slide, opaque, QRect(QPoint(0, 0), size), 4, what);
            // Transparent, in a rectangle reaching beyond the pixmap.
            QPixmap clear(size);
            clear.fill(Qt::transparent);
            // For 333 by 201 the target starts at (-111, 50): it is cut off at the left and at the
            // bottom, and leaves the right-hand columns and the top rows of the pixmap uncovered.
            // At 1 by 1 both divisions give 0 and the target is not shifted.
            compareHostWays(slide, clear, QRect(-size.width() / 3, size.height() / 4, size.width(), size.height()), 3,
                            what + ", shifted");
            // What the tool draws: readable, on a transparent image.
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            compareImageWays(slide, image, dz::SlideDrawOptions::readable(QRect(QPoint(0, 0), size), Qt::white, true),
                             4, what + ", readable");
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void LineRasterTest::clipRectangleChangesNoPixel_data()
{
    QTest::addColumn<int>("format");
    // The ratio is a qreal column, so the rows need qreal(1); a plain 1 would be an int and not
    // match the column.
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::newRow("RGB32") << int(QImage::Format_RGB32) << qreal(1);
    QTest::newRow("ARGB32_Premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << qreal(1);
    QTest::newRow("RGB16") << int(QImage::Format_RGB16) << qreal(1);
    QTest::newRow("RGB32, device pixel ratio 2") << int(QImage::Format_RGB32) << qreal(2);
}

// The renderer clips its painters to the whole device, which sends Qt's lines and
// fills down faster paths; without that clip every slide gives the same pixels.
// Pixmaps of other formats or another device pixel ratio are drawn with QPainter
// alone, clipped.
void LineRasterTest::clipRectangleChangesNoPixel()
{
    QFETCH(int, format);
    QFETCH(qreal, devicePixelRatio);
    // Mixes the row's format and ratio into the seed, so that the four rows draw different slides,
    // the two RGB32 rows included.
    QRandomGenerator random(0xc11b + uint32_t(format) * 3 + uint32_t(devicePixelRatio));
    for (int round = 0; round < 60; ++round) {
        const testwriters::SlideOnBytes slide(testwriters::randomSlide(random, random.bounded(1, 3000), round % 3 == 0));
        QSize size;
        switch (round % 6) {
        case 0: size = QSize(1, 1); break;
        case 1: size = QSize(random.bounded(1, 8), random.bounded(1, 8)); break;
        case 2: size = QSize(1024, 768); break;
        default: size = QSize(random.bounded(1, 350) * 2 + 1, random.bounded(1, 250) * 2 + random.bounded(2)); break;
        }
        QImage base(size, QImage::Format(format));
        // One colour taken from a random pixmap serves as the background of the whole image.
        base.fill(testwriters::randomPixmap(random, QSize(2, 2)).toImage().pixelColor(1, 1));
        // Without NoFormatConversion the pixmap could be converted to another format, and the row
        // would no longer test the one it names.
        QPixmap pixmap = QPixmap::fromImage(base, Qt::NoFormatConversion);
        pixmap.setDevicePixelRatio(devicePixelRatio);
        // The target is given in logical pixels: 1024 by 768 at ratio 2 is 512 by 384. The
        // division rounds, so a single pixel at ratio 2 still has a logical size of 1 by 1.
        const QSize logical = size / devicePixelRatio;
        const QRect target(random.bounded(-50, logical.width() + 1), random.bounded(-50, logical.height() + 1),
                           random.bounded(1, logical.width() + 100), random.bounded(1, logical.height() + 100));
        bool drawn = false;
        const QImage unclipped = drawnUnclipped(slide.record, pixmap, target, &drawn);
        QPixmap rendered = pixmap;
        const int result = dz::slides::drawSlide(slide.record, rendered, target.left(), target.top(),
                                                 target.left() + target.width(), target.top() + target.height(),
                                                 RenderMode::Serial);
        const QString what = QString("round %1, %2x%3").arg(round).arg(size.width()).arg(size.height());
        // Both entry points must agree on whether the slide can be drawn, although one reports a
        // code and the other a number. The pixels are compared only when it was drawn.
        QVERIFY2(drawn == (result == 1), qPrintable(what));
        QVERIFY2(!drawn || rendered.toImage() == unclipped, qPrintable(what));
    }
}

// QPixmap needs a GUI application object, which QTEST_MAIN creates before the tests run; the
// variants without a GUI would not do.
QTEST_MAIN(LineRasterTest)
#include "whitebox_raster.moc"
